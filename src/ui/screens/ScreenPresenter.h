#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora {

// The base of every presenter: a plain object the container builds with its
// view and services (the view arrives as an extra argument):
//
//   class SearchScreenPresenter : public ScreenPresenter {
//    public:
//     using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SearchScreenView>>,
//                                 ISearchService, ILogService>;
//     SearchScreenPresenter(std::shared_ptr<INavigationService> navigation,
//                           std::shared_ptr<SearchScreenView> view, std::shared_ptr<ISearchService> search,
//                           std::shared_ptr<ILogService> log)
//         : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)) { ... }
//     void Open(const ScreenArgs& args) override { view_->ShowScreenView(); }
//     void Close() override { view_->HideScreenView(); }
//   };
//
// The navigation calls Open when the screen becomes the top screen (again
// after a back step, with the same arguments), Close when it is covered or
// about to be destroyed, and Dispose once when it destroys the screen.
// Presenters are owned by std::shared_ptr: an asynchronous member starts
// with `auto self = engine::KeepAlive(this);` and passes DisposalToken() to
// its waits, so disposing cancels it. A presenter refers to the navigation
// weakly: the navigation's history owns the presenters.
class ScreenPresenter : public std::enable_shared_from_this<ScreenPresenter> {
 public:
  ScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ILogService> log);
  virtual ~ScreenPresenter();
  ScreenPresenter(const ScreenPresenter&) = delete;
  ScreenPresenter& operator=(const ScreenPresenter&) = delete;

  // Runs OnDispose once and cancels DisposalToken().
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  virtual void Open(const ScreenArgs& args);
  virtual void Close();

  // Runs a user-triggered operation so that no failure escapes: a
  // cancellation ends it quietly, any other failure is logged once at error
  // level with the presenter's type and the operation's name. The returned
  // task always completes successfully; callers may leave it unawaited.
  engine::Task<void> RunSafeAsync(std::function<engine::Task<void>()> operation, std::string operationName);

  // Cancelled when the presenter is disposed.
  engine::CancellationToken DisposalToken() const { return disposal_.Token(); }
  // Cancelled when the screen stops being shown: covered by another screen,
  // left or disposed; the next time the navigation shows it, a new token
  // stands. A result of the screen's own action that arrives later (a link
  // the desktop could not open) checks it, so that the user is not told over
  // a screen that has nothing to do with it.
  engine::CancellationToken ShownToken() const { return shown_.Token(); }
  // The navigation calls these as it shows the screen (before Open) and as
  // it covers or closes it (before Close).
  void MarkShown();
  void MarkHidden();

 protected:
  virtual void OnDispose();

  // The navigation service; throws std::logic_error once it is gone.
  INavigationService& Navigation() const;
  std::shared_ptr<INavigationService> NavigationPtr() const { return navigation_.lock(); }
  // Leaves this screen of its own accord (INavigationService::LeaveScreen);
  // false when it could not (no navigation, not in the history, nothing
  // below it).
  bool LeaveScreen() const;
  ILogService& Log() const { return *log_; }
  const std::shared_ptr<ILogService>& LogPtr() const { return log_; }

 private:
  std::weak_ptr<INavigationService> navigation_;
  std::shared_ptr<ILogService> log_;
  bool disposed_ = false;
  engine::CancellationTokenSource disposal_;
  engine::CancellationTokenSource shown_;
};

}  // namespace velmora

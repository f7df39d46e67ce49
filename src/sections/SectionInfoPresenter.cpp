/*
 * Ties the section info view to navigation: opening attaches the back handler and passes on the
 * two ids, closing hides the view and detaches the handler.
 */
#include "sections/SectionInfoPresenter.h"

#include "engine/core/Text.h"

namespace velmora::sections {

SectionInfoPresenter::SectionInfoPresenter(std::shared_ptr<INavigationService> navigation,
                                           std::shared_ptr<SectionInfoView> view, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)) {}

void SectionInfoPresenter::Open(const ScreenArgs& args) {
  const auto section = args.Get<std::string>(0);
  const auto entry = args.Get<std::string>(1);
  // Opening again without a close keeps the one handler, so one press goes back once.
  if (!backToken_) backToken_ = view_->BackClicked.Add([this] { Navigation().NavigateBack(); });
  view_->ShowScreenView();
  // A missing argument becomes a blank id, which the view replaces with its default.
  view_->SetSection(section ? *section : std::string(), entry ? *entry : std::string());
}

void SectionInfoPresenter::Close() {
  view_->HideScreenView();
  OnDispose();
}

void SectionInfoPresenter::OnDispose() {
  if (backToken_) view_->BackClicked.Remove(backToken_);
  // Clearing the token makes a second call harmless and lets the next Open attach the handler
  // again.
  backToken_ = {};
}

}  // namespace velmora::sections

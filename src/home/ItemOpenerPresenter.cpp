/*
 * Opens content behind the loading screen, either a scene request or a single catalogue item. A
 * scene load ends in OnSceneReady, raised by the loader, which goes back, to the quiz or to the
 * viewer. An item loads its structures and then opens the lesson screen from the same coroutine.
 * Each load has its own cancellation source, and starting another cancels the one before. Code
 * that resumes after a load must therefore ask OwnsCancellation before it touches the view, the
 * subscriptions or the connectivity check, which all opens share.
 */
#include "home/ItemOpenerPresenter.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Transform.h"
#include "home/HomeScreenNames.h"
#include "home/LoadingScreenArgs.h"
#include "home/QuizStartOptions.h"
#include "home/ViewerReturnFlag.h"
#include "learning/LessonPartNames.h"
#include "learning/LessonSceneLoader.h"
#include "scene/loading/SceneLoadSequence.h"

namespace velmora {

namespace txt = engine::text;

namespace {

std::string Number(float value) { return txt::ToFixed(value, 3); }

// The vector (0, 1.5, -2.25) is logged as "[0.000; 1.500; -2.250]".
std::string FormatVector(const engine::Vector3& v) {
  return "[" + Number(v.x) + "; " + Number(v.y) + "; " + Number(v.z) + "]";
}

std::string FormatQuaternion(const engine::Quaternion& q) {
  return "[" + Number(q.x) + "; " + Number(q.y) + "; " + Number(q.z) + "; " + Number(q.w) + "]";
}

// The text form of an argument element; none for an absent one.
std::optional<std::string> TextOf(const ScreenArgs& args, std::size_t index) {
  // Text stays as it is, a bool becomes "True" or "False" and the int 42 becomes "42". An argument
  // of another type is treated like an absent one.
  if (!args.Has(index)) return std::nullopt;
  if (auto text = args.Get<std::string>(index)) return text;
  if (auto flag = args.Get<bool>(index)) return *flag ? "True" : "False";
  if (auto number = args.Get<int>(index)) return std::to_string(*number);
  return std::nullopt;
}

}  // namespace

ItemOpenerPresenter::ItemOpenerPresenter(std::shared_ptr<INavigationService> navigation,
                                         std::shared_ptr<LoadingScreenView> view, std::shared_ptr<ISceneFacade> scene,
                                         std::shared_ptr<ILoadingTips> tips, std::shared_ptr<IStatusPanel> status,
                                         std::shared_ptr<learning::IEntryCatalog> entries,
                                         std::shared_ptr<learning::IStructureGroupResolver> groups,
                                         std::shared_ptr<StructureCatalog> structures,
                                         std::shared_ptr<ILocalizationService> localization,
                                         std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      scene_(std::move(scene)),
      tips_(std::move(tips)),
      status_(std::move(status)),
      entries_(std::move(entries)),
      groups_(std::move(groups)),
      structures_(std::move(structures)),
      texts_(std::move(localization)) {}

// The arguments are copied because the task can outlive the caller's reference. The task is not
// waited for, so the caller does not learn how it ended.
void ItemOpenerPresenter::Open(const ScreenArgs& args) {
  ScreenArgs copy = args;
  RunSafeAsync([this, copy]() { return OpenFromArguments(copy); }, std::string(kOpenOperation)).Forget();
}

// The source goes first, so a load that resumes during the cancel no longer owns anything and
// leaves the rest to this method.
void ItemOpenerPresenter::OnDispose() {
  EndCancellation();
  StopLoadingCoroutine();
  Unsubscribe();
  if (viewShown_) HideView();
}

// The request stays empty for no arguments or an item request. Missing flags default to focusing
// and notifying, without returning or resetting the view.
ItemOpenerPresenter::SceneArguments ItemOpenerPresenter::BuildSceneOpenRequest(const ScreenArgs& args) {
  SceneArguments result;
  if (args.Empty() || TryGetItemRequest(args)) return result;
  std::string contentId = TextOf(args, LoadingScreenArgs::ContentIndex).value_or("");
  std::any payload;
  if (auto text = TextOf(args, LoadingScreenArgs::PayloadIndex)) payload = *text;
  bool focus = args.GetOr<bool>(LoadingScreenArgs::FocusIndex, true);
  bool notify = args.GetOr<bool>(LoadingScreenArgs::NotifyIndex, true);
  result.request.emplace(std::move(contentId), std::move(payload), focus, notify, false);
  result.returnOnLoad = args.GetOr<bool>(LoadingScreenArgs::ReturnIndex, false);
  result.resetViewOnReady = args.GetOr<bool>(LoadingScreenArgs::ResetViewIndex, false);
  return result;
}

std::optional<ItemOpenRequest> ItemOpenerPresenter::TryGetItemRequest(const ScreenArgs& args) {
  return args.Get<ItemOpenRequest>(0);
}

// Looks through all positions and takes the first match. The pointer form of any_cast gives null
// for another type instead of throwing.
std::optional<std::any> ItemOpenerPresenter::FindQuizArgument(const ScreenArgs& args) {
  for (const auto& value : args.Values()) {
    if (std::any_cast<QuizLaunchArgument>(&value) || std::any_cast<QuizStartOptions>(&value)) return value;
  }
  return std::nullopt;
}

// Takes what follows the last underscore, in lower case: "Body_Upper_Arm" gives "arm" and "Skull",
// having no underscore, gives "skull". An id ending in an underscore gives an empty key.
std::string ItemOpenerPresenter::RegionKeyFromContentId(std::string_view contentId) {
  if (contentId.empty()) return {};
  auto cut = contentId.rfind('_');
  return txt::ToLower(cut == std::string_view::npos ? contentId : contentId.substr(cut + 1));
}

engine::Task<void> ItemOpenerPresenter::OpenFromArguments(ScreenArgs args) {
  // Holds the presenter for the whole coroutine, which uses its members again after each wait.
  auto self = engine::KeepAlive(this);
  if (auto item = TryGetItemRequest(args)) {
    co_await OpenItemRequest(*item);
    co_return;
  }
  auto built = BuildSceneOpenRequest(args);
  // Kept in members because OnSceneReady needs them when the loader reports. Each scene open
  // overwrites all three, so nothing carries over from an earlier one.
  returnOnLoad_ = built.returnOnLoad;
  resetViewOnReady_ = built.resetViewOnReady;
  pendingQuizArgument_ = FindQuizArgument(args);
  if (!built.request) co_return;
  if (!scene_) {
    // Only a shell without a scene gets here: the screen shows, nothing loads.
    PrepareLoadingView();
    Log().Info("There is no 3D scene to load '" + built.request->ContentId() + "' into.");
    co_return;
  }
  auto token = ResetCancellation();
  // PrepareLoadingView does nothing while this is set, so it is cleared to show the screen and
  // reset the progress for the new load.
  viewShown_ = false;
  // Subscribed before the load starts, so that its first reports are not missed.
  Subscribe(token);
  PrepareLoadingView();
  // A cancel during this wait throws out of the coroutine, so the load below is not started.
  co_await ShowStatusAsync(texts_.LocalizeOr(kFirstStatusKey, kFirstStatusFallback), token);
  ScheduleConnectivityCheck();
  // Read now, because the request is moved into the loader below and the failure message still
  // needs the id.
  const std::string contentId = built.request->ContentId();
  std::exception_ptr failure;
  try {
    // On success the navigation is done by OnSceneReady, not after this wait. A cancelled load is
    // no failure and shows no message.
    co_await scene_->Loading().Loader()->LoadAsync(std::move(*built.request), token);
  } catch (const engine::OperationCanceledException&) {
  } catch (...) {
    failure = std::current_exception();
  }
  // A newer open has renewed the source (or the screen went): the loader's
  // handlers and the check belong to it then.
  if (!OwnsCancellation(token)) co_return;
  StopLoadingCoroutine();
  Unsubscribe();
  EndCancellation();
  if (failure) LeaveAfterFailure(failure, "the content '" + contentId + "'", kOpenFailedKey, kOpenFailedFallback);
}

engine::Task<void> ItemOpenerPresenter::OpenItemRequest(ItemOpenRequest request) {
  auto self = engine::KeepAlive(this);
  // Without a catalogue or a scene the entry counts as missing too, and the user is taken back
  // before any loading screen shows.
  auto entry = entries_ && scene_ ? entries_->GetEntry(request.ItemId) : nullptr;
  if (!entry) {
    Log().Warning("No catalogue entry for the item '" + request.ItemId + "'; going back.");
    LeaveScreen();
    co_return;
  }
  auto token = ResetCancellation();
  viewShown_ = false;
  // A scene open this one replaced must not see the item's load end.
  Unsubscribe();
  PrepareLoadingView();
  co_await ShowStatusAsync(texts_.LocalizeOr(kFirstStatusKey, kFirstStatusFallback), token);
  ScheduleConnectivityCheck();
  std::exception_ptr failure;
  bool loaded = false;
  try {
    auto parts = learning::LessonPartNames::FromContentIds(entry->ContentIds, groups_.get());
    // An entry without parts skips the load and still opens its lesson.
    if (!parts.empty()) {
      SetViewStatus(texts_.LocalizeOr(kStructuresStatusKey, kStructuresStatusFallback));
      // Reports can arrive while the presenter is being let go: held weakly.
      std::weak_ptr<ItemOpenerPresenter> weak = std::static_pointer_cast<ItemOpenerPresenter>(shared_from_this());
      auto progress = [weak](float value) {
        if (auto presenter = weak.lock(); presenter && !presenter->IsDisposed()) presenter->SetViewProgress(value);
      };
      co_await learning::LessonSceneLoader::LoadPartsAsync(scene_, std::move(parts), structures_, progress, token);
      // Full progress is only shown further down, once this open is known to have loaded and still
      // to be the current one.
      SetViewProgress(0.98f);
      SetViewStatus(texts_.LocalizeOr(SceneLoadSequence::kFinishingStatusKey, SceneLoadSequence::kFinishingStatusFallback));
    }
    loaded = true;
  } catch (const engine::OperationCanceledException&) {
  } catch (...) {
    failure = std::current_exception();
  }
  // Superseded by a newer open, or the screen went: nothing more of this one.
  if (!OwnsCancellation(token)) co_return;
  StopLoadingCoroutine();
  EndCancellation();
  if (failure) {
    LeaveAfterFailure(failure, "the item '" + entry->Id + "'", kItemFailedKey, kItemFailedFallback);
    co_return;
  }
  // Reached without a failure when the load was cancelled although this open still owns its
  // source.
  if (!loaded) co_return;
  SetViewProgress(1.0f);
  if (viewShown_) HideView();
  Navigation().OpenByName(HomeScreenNames::Lesson, ScreenArgs{entry->Id, true});
}

// The exception is rethrown only to read its text; one not derived from std::exception is logged
// as "unknown error". The pointer must not be null, as std::rethrow_exception requires.
void ItemOpenerPresenter::LeaveAfterFailure(std::exception_ptr failure, const std::string& what,
                                            std::string_view messageKey, std::string_view messageFallback) {
  std::string reason = "unknown error";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    reason = error.what();
  } catch (...) {
  }
  Log().Error("Opening " + what + " failed: " + reason);
  // Leave the loading screen first, so that the message is what the user sees.
  if (viewShown_) HideView();
  LeaveScreen();
  status_->ShowError(texts_.LocalizeOr(messageKey, messageFallback));
}

// The text is taken by value so that it lasts across the wait. The yield gives up control between
// setting the text and the work that follows, and a cancel in that time ends the caller through
// the exception.
engine::Task<void> ItemOpenerPresenter::ShowStatusAsync(std::string text, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (viewShown_) SetViewStatus(text);
  co_await engine::Yield();
  token.ThrowIfCancellationRequested();
}

void ItemOpenerPresenter::OnLoadingProgress(float value) {
  if (viewShown_) SetViewProgress(value);
}

void ItemOpenerPresenter::OnLoadingStatus(const std::string& text) {
  if (viewShown_) SetViewStatus(text);
}

void ItemOpenerPresenter::SetViewProgress(float value) {
  if (!engine::IsAlive(view_)) return;
  // A value that is no number shows as nothing done.
  view_->SetLoadingProgress(std::isnan(value) ? 0.0f : value);
}

void ItemOpenerPresenter::SetViewStatus(std::string_view text) {
  if (engine::IsAlive(view_)) view_->SetStatusText(text);
}

// Runs inside the loader's event. The check and subscriptions end first, so later reports do not
// reach a screen that is being left.
void ItemOpenerPresenter::OnSceneReady(const ModelLoadResult& info) {
  StopLoadingCoroutine();
  Unsubscribe();
  auto& keyState = *scene_->Model().KeyState();
  keyState.SetContentId(info.ContentId);
  keyState.SetRegionKey(RegionKeyFromContentId(info.ContentId));
  // The reset comes before the focus call, so the model is focused from the reset pivot and
  // camera.
  if (resetViewOnReady_) {
    if (auto pivot = scene_->Camera().Pivot()) pivot->ResetPivot();
    if (auto camera = scene_->Camera().Camera()) camera->ResetCameraView();
  }
  // Worked out before resetViewOnReady_ is cleared below. The return flag is set only when both
  // options were asked for.
  const bool markReturn = returnOnLoad_ && resetViewOnReady_;
  if (auto focus = scene_->Focus().Focus()) focus->FocusWholeModel();
  LogCameraState(info.ContentId, resetViewOnReady_);
  resetViewOnReady_ = false;
  if (viewShown_) HideView();
  // Returning wins over a waiting quiz, and the viewer is the default.
  if (returnOnLoad_) {
    if (markReturn) ViewerReturnFlag::SetViewerReturn();
    LeaveScreen();
  } else if (pendingQuizArgument_) {
    // Taken out and cleared before navigating, so the same quiz argument is not used for a second
    // launch.
    std::any quiz = std::move(*pendingQuizArgument_);
    pendingQuizArgument_.reset();
    Navigation().OpenByName(HomeScreenNames::Quiz, ScreenArgs{std::move(quiz)});
  } else {
    // The viewer gets one argument either way: the payload if it is text, otherwise an empty
    // value.
    ScreenArgs viewerArgs;
    if (const auto* text = std::any_cast<std::string>(&info.Payload)) viewerArgs = ScreenArgs{*text};
    else viewerArgs = ScreenArgs{std::any{}};
    Navigation().OpenByName(HomeScreenNames::MainViewer, std::move(viewerArgs));
  }
}

// Called after reset and focus, so the line shows the camera as those calls left it. Without a
// camera only the content id and the reset choice are logged.
void ItemOpenerPresenter::LogCameraState(const std::string& contentId, bool resetView) {
  auto camera = scene_->Camera().Camera();
  std::string line = "Scene ready: content " + contentId + ", reset view " + (resetView ? "yes" : "no");
  if (camera) {
    line += " | camera " + FormatVector(camera->CameraPosition()) + " | rotation " +
            FormatQuaternion(camera->CameraRotation()) + " | rig " + FormatVector(camera->TargetPosition()) +
            " | rig rotation " + FormatQuaternion(camera->TargetRotation()) + " | pivot " +
            FormatVector(camera->PivotPoint());
  }
  Log().Info(line);
}

// The flag is set even when the view is gone, as the calls on the view check for that themselves.
// An empty list of tips leaves the view's own untouched.
void ItemOpenerPresenter::PrepareLoadingView() {
  if (viewShown_) return;
  viewShown_ = true;
  if (!engine::IsAlive(view_)) return;
  auto tips = tips_ ? tips_->GetTips() : std::vector<std::string>{};
  if (!tips.empty()) view_->SetTips(std::move(tips));
  view_->ShowLoadingScreen();
  view_->ResetProgress();
}

// Leaves viewShown_ set; an open that loads something clears it before showing the screen again.
void ItemOpenerPresenter::HideView() {
  if (engine::IsAlive(view_)) view_->HideLoadingScreen();
}

engine::CancellationToken ItemOpenerPresenter::ResetCancellation() {
  EndCancellation();
  loadCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  return loadCancellation_->Token();
}

// Comparing tokens tells opens apart. When a second open renews the source, the first still holds
// its old token and gets false here, as it does after disposal.
bool ItemOpenerPresenter::OwnsCancellation(const engine::CancellationToken& token) const {
  return !IsDisposed() && loadCancellation_ && loadCancellation_->Token() == token;
}

void ItemOpenerPresenter::EndCancellation() {
  // Taken out first: cancelling resumes the load it belongs to, which must
  // see that the source is no longer its own.
  auto source = std::move(loadCancellation_);
  // A repeated call finds no source and does nothing, so cleanup paths may overlap.
  if (!source) return;
  source->Cancel();
  source->Dispose();
}

// Needs a scene, which OpenFromArguments has checked by then. Older subscriptions are dropped
// first, so a report is not handled twice.
void ItemOpenerPresenter::Subscribe(engine::CancellationToken token) {
  Unsubscribe();
  auto& loader = *scene_->Loading().Loader();
  // The subscriptions go with the open (or the presenter), and a load this
  // open no longer owns (a newer one cancelled it) is ignored.
  loaderSubscriptions_.push_back(loader.LoadProgressChanged().Subscribe([this, token](float v) {
    if (OwnsCancellation(token)) OnLoadingProgress(v);
  }));
  loaderSubscriptions_.push_back(loader.LoadStatusChanged().Subscribe([this, token](const std::string& text) {
    if (OwnsCancellation(token)) OnLoadingStatus(text);
  }));
  loaderSubscriptions_.push_back(loader.ModelLoaded().Subscribe([this, token](const ModelLoadResult& info) {
    if (OwnsCancellation(token)) OnSceneReady(info);
  }));
}

void ItemOpenerPresenter::Unsubscribe() { loaderSubscriptions_.clear(); }

// Stops the earlier check first, so only one runs at a time. The routine runs on the view and is
// not started when that is gone.
void ItemOpenerPresenter::ScheduleConnectivityCheck() {
  StopLoadingCoroutine();
  if (engine::IsAlive(view_)) connectivityCheck_ = view_->StartCoroutine(CheckConnectivityLater());
}

void ItemOpenerPresenter::StopLoadingCoroutine() {
  if (connectivityCheck_.IsRunning() && engine::IsAlive(view_)) view_->StopCoroutine(connectivityCheck_);
  connectivityCheck_ = {};
}

// The end of a load stops this routine, so a load that finishes within the delay shows no notice.
// Being offline is only reported; the load itself goes on.
engine::Routine ItemOpenerPresenter::CheckConnectivityLater() {
  co_yield engine::WaitForSecondsRealtime{static_cast<float>(kConnectivityDelaySeconds)};
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    Log().Warning("No internet connection while loading content.");
    status_->ShowNoConnection();
  }
}

}  // namespace velmora

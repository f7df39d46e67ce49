#include "home/ItemOpenerPresenter.h"

#include <cmath>
#include <set>

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Transform.h"
#include "home/HomeScreenNames.h"
#include "home/LoadingScreenArgs.h"
#include "home/ViewerReturnFlag.h"
#include "quiz/QuizStartOptions.h"
#include "scene/loading/SceneLoadSequence.h"

namespace velmora {

namespace txt = engine::text;

namespace {

std::string Number(float value) { return txt::ToFixed(value, 3); }

std::string FormatVector(const engine::Vector3& v) {
  return "[" + Number(v.x) + "; " + Number(v.y) + "; " + Number(v.z) + "]";
}

std::string FormatQuaternion(const engine::Quaternion& q) {
  return "[" + Number(q.x) + "; " + Number(q.y) + "; " + Number(q.z) + "; " + Number(q.w) + "]";
}

// The text form of an argument element; none for an absent one.
std::optional<std::string> TextOf(const ScreenArgs& args, std::size_t index) {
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
                                         std::shared_ptr<IStructureGroupResolver> groups,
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

void ItemOpenerPresenter::Open(const ScreenArgs& args) {
  ScreenArgs copy = args;
  RunSafeAsync([this, copy]() { return OpenFromArguments(copy); }, std::string(kOpenOperation)).Forget();
}

void ItemOpenerPresenter::OnDispose() {
  EndCancellation();
  StopLoadingCoroutine();
  Unsubscribe();
  if (viewShown_) HideView();
}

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

std::optional<std::any> ItemOpenerPresenter::FindQuizArgument(const ScreenArgs& args) {
  for (const auto& value : args.Values()) {
    if (std::any_cast<QuizLaunchArgument>(&value) || std::any_cast<QuizStartOptions>(&value)) return value;
  }
  return std::nullopt;
}

std::string ItemOpenerPresenter::RegionKeyFromContentId(std::string_view contentId) {
  if (contentId.empty()) return {};
  auto cut = contentId.rfind('_');
  return txt::ToLower(cut == std::string_view::npos ? contentId : contentId.substr(cut + 1));
}

engine::Task<void> ItemOpenerPresenter::OpenFromArguments(ScreenArgs args) {
  auto self = engine::KeepAlive(this);
  if (auto item = TryGetItemRequest(args)) {
    co_await OpenItemRequest(*item);
    co_return;
  }
  auto built = BuildSceneOpenRequest(args);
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
  viewShown_ = false;
  Subscribe();
  PrepareLoadingView();
  co_await ShowStatusAsync(texts_.LocalizeOr(kFirstStatusKey, kFirstStatusFallback), token);
  ScheduleConnectivityCheck();
  const std::string contentId = built.request->ContentId();
  std::exception_ptr failure;
  try {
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
  auto entry = entries_ && scene_ ? entries_->GetEntry(request.ItemId) : nullptr;
  if (!entry) {
    Log().Warning("No catalogue entry for the item '" + request.ItemId + "'; going back.");
    Navigation().NavigateBack();
    co_return;
  }
  auto token = ResetCancellation();
  viewShown_ = false;
  PrepareLoadingView();
  co_await ShowStatusAsync(texts_.LocalizeOr(kFirstStatusKey, kFirstStatusFallback), token);
  ScheduleConnectivityCheck();
  std::exception_ptr failure;
  try {
    auto names = ResolveStructureNames(entry->ContentIds);
    if (!names.empty()) {
      ClearModelRoot();
      ApplyRegionKeyFromStructures(names);
      SetViewStatus(texts_.LocalizeOr(kStructuresStatusKey, kStructuresStatusFallback));
      std::weak_ptr<LoadingScreenView> weakView = view_;
      auto progress = std::make_shared<Progress<float>>([this, weakView](float value) {
        if (weakView.lock()) SetViewProgress(value);
      });
      co_await scene_->Loading().Loader()->LoadAdditionalAsync(names, progress, token);
      SetViewProgress(0.98f);
      SetViewStatus(texts_.LocalizeOr(SceneLoadSequence::kFinishingStatusKey, SceneLoadSequence::kFinishingStatusFallback));
      ResetCameraFraming();
    }
    SetViewProgress(1.0f);
    if (viewShown_) HideView();
    StopLoadingCoroutine();
    if (OwnsCancellation(token)) EndCancellation();
    Navigation().OpenByName(HomeScreenNames::Lesson, ScreenArgs{entry->Id, true});
    co_return;
  } catch (const engine::OperationCanceledException&) {
  } catch (...) {
    failure = std::current_exception();
  }
  if (!OwnsCancellation(token)) co_return;
  StopLoadingCoroutine();
  EndCancellation();
  if (failure) LeaveAfterFailure(failure, "the item '" + entry->Id + "'", kItemFailedKey, kItemFailedFallback);
}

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
  Navigation().NavigateBack();
  status_->ShowError(texts_.LocalizeOr(messageKey, messageFallback));
}

std::vector<std::string> ItemOpenerPresenter::ResolveStructureNames(const std::vector<std::string>& list) const {
  std::vector<std::string> tokens;
  for (const auto& element : list) {
    if (txt::IsBlank(element)) continue;
    for (auto& part : txt::Split(element, ',', txt::SplitRemoveEmpty | txt::SplitTrim)) tokens.push_back(part);
  }
  if (tokens.empty()) return {};
  std::vector<std::string> expanded = groups_ ? groups_->ExpandNames(tokens) : tokens;
  bool marked = false;
  bool aliased = false;
  for (const auto& token : tokens) {
    if (txt::StartsWith(txt::TrimStart(token), StructureGroupResolver::kGroupPrefix)) marked = true;
    if (txt::Contains(token, kDefaultRegionAlias, txt::StringComparison::OrdinalIgnoreCase)) aliased = true;
  }
  if (expanded.empty() && aliased) return {};
  if (marked || !expanded.empty()) return expanded;
  return tokens;
}

void ItemOpenerPresenter::ApplyRegionKeyFromStructures(const std::vector<std::string>& names) {
  std::set<std::string, txt::IgnoreCaseLess> regions;
  for (const auto& name : names) {
    auto record = structures_ ? structures_->Find(name) : nullptr;
    if (!record || txt::IsBlank(record->Regions)) continue;
    for (auto& part : txt::Split(record->Regions, ',', txt::SplitTrim | txt::SplitRemoveEmpty)) {
      regions.insert(txt::ToLower(part));
    }
  }
  auto& keyState = *scene_->Model().KeyState();
  keyState.SetRegionKey(regions.size() == 1 ? *regions.begin() : std::string(ContentSelectionPrefs::kDefaultRegionKey));
}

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

void ItemOpenerPresenter::OnSceneReady(const ModelLoadResult& info) {
  StopLoadingCoroutine();
  Unsubscribe();
  auto& keyState = *scene_->Model().KeyState();
  keyState.SetContentId(info.ContentId);
  keyState.SetRegionKey(RegionKeyFromContentId(info.ContentId));
  if (resetViewOnReady_) {
    if (auto pivot = scene_->Camera().Pivot()) pivot->ResetPivot();
    if (auto camera = scene_->Camera().Camera()) camera->ResetCameraView();
  }
  const bool markReturn = returnOnLoad_ && resetViewOnReady_;
  if (auto focus = scene_->Focus().Focus()) focus->FocusWholeModel();
  LogCameraState(info.ContentId, resetViewOnReady_);
  resetViewOnReady_ = false;
  if (viewShown_) HideView();
  if (returnOnLoad_) {
    if (markReturn) ViewerReturnFlag::SetViewerReturn();
    Navigation().NavigateBack();
  } else if (pendingQuizArgument_) {
    std::any quiz = std::move(*pendingQuizArgument_);
    pendingQuizArgument_.reset();
    Navigation().OpenByName(HomeScreenNames::Quiz, ScreenArgs{std::move(quiz)});
  } else {
    ScreenArgs viewerArgs;
    if (const auto* text = std::any_cast<std::string>(&info.Payload)) viewerArgs = ScreenArgs{*text};
    else viewerArgs = ScreenArgs{std::any{}};
    Navigation().OpenByName(HomeScreenNames::MainViewer, std::move(viewerArgs));
  }
}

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

void ItemOpenerPresenter::PrepareLoadingView() {
  if (viewShown_) return;
  viewShown_ = true;
  if (!engine::IsAlive(view_)) return;
  auto tips = tips_ ? tips_->GetTips() : std::vector<std::string>{};
  if (!tips.empty()) view_->SetTips(std::move(tips));
  view_->ShowLoadingScreen();
  view_->ResetProgress();
}

void ItemOpenerPresenter::HideView() {
  if (engine::IsAlive(view_)) view_->HideLoadingScreen();
}

engine::CancellationToken ItemOpenerPresenter::ResetCancellation() {
  EndCancellation();
  loadCancellation_ = std::make_unique<engine::CancellationTokenSource>();
  return loadCancellation_->Token();
}

bool ItemOpenerPresenter::OwnsCancellation(const engine::CancellationToken& token) const {
  return !IsDisposed() && loadCancellation_ && loadCancellation_->Token() == token;
}

void ItemOpenerPresenter::EndCancellation() {
  // Taken out first: cancelling resumes the load it belongs to, which must
  // see that the source is no longer its own.
  auto source = std::move(loadCancellation_);
  if (!source) return;
  source->Cancel();
  source->Dispose();
}

void ItemOpenerPresenter::Subscribe() {
  Unsubscribe();
  auto& loader = *scene_->Loading().Loader();
  loaderSubscriptions_.push_back(loader.LoadProgressChanged().Subscribe([this](float v) { OnLoadingProgress(v); }));
  loaderSubscriptions_.push_back(
      loader.LoadStatusChanged().Subscribe([this](const std::string& text) { OnLoadingStatus(text); }));
  loaderSubscriptions_.push_back(
      loader.ModelLoaded().Subscribe([this](const ModelLoadResult& info) { OnSceneReady(info); }));
}

void ItemOpenerPresenter::Unsubscribe() { loaderSubscriptions_.clear(); }

void ItemOpenerPresenter::ScheduleConnectivityCheck() {
  StopLoadingCoroutine();
  if (engine::IsAlive(view_)) connectivityCheck_ = view_->StartCoroutine(CheckConnectivityLater());
}

void ItemOpenerPresenter::StopLoadingCoroutine() {
  if (connectivityCheck_.IsRunning() && engine::IsAlive(view_)) view_->StopCoroutine(connectivityCheck_);
  connectivityCheck_ = {};
}

engine::Routine ItemOpenerPresenter::CheckConnectivityLater() {
  co_yield engine::WaitForSecondsRealtime{static_cast<float>(kConnectivityDelaySeconds)};
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    Log().Warning("No internet connection while loading content.");
    status_->ShowNoConnection();
  }
}

void ItemOpenerPresenter::ClearModelRoot() {
  auto objects = scene_->Model().Objects();
  auto root = objects ? objects->ModelRoot() : nullptr;
  if (!engine::IsAlive(root)) return;
  std::vector<std::shared_ptr<engine::GameObject>> children;
  auto transform = root->GetTransform();
  for (int i = 0; i < transform->GetChildCount(); ++i) children.push_back(transform->GetChild(i)->GetGameObject());
  for (auto& child : children) {
    if (!child) continue;
    child->GetTransform()->SetParent(static_cast<engine::Transform*>(nullptr), false);
    engine::Object::Destroy(child);
  }
}

void ItemOpenerPresenter::ResetCameraFraming() {
  if (auto pivot = scene_->Camera().Pivot()) pivot->ResetPivot();
  if (auto camera = scene_->Camera().Camera()) {
    camera->ResetCameraView();
    camera->SyncRigToCamera();
  }
  if (auto focus = scene_->Focus().Focus()) focus->FocusWholeModel();
}

}  // namespace velmora

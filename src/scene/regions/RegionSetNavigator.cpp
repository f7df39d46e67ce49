/*
 * Works out which step of the region's table the current content matches, and changes the content
 * by building a new content id and having it loaded. The id in keyState_ is the source of truth;
 * currentIndex_ is derived from it by FindBestStep, which the stepping methods run before they
 * move. A new id is either loaded in place by LoadContentAsync, which raises the busy and progress
 * events, or handed to the loading screen, which takes over. While an in-place load runs, busy_
 * makes the stepping and type methods return at once.
 */
#include "scene/regions/RegionSetNavigator.h"

#include <algorithm>
#include <climits>

#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "engine/core/Text.h"
#include "ui/loading/LoadingScreenView.h"
#include "scene/regions/ContentIds.h"
#include "scene/regions/RegionKeys.h"

namespace velmora {

namespace {

bool StepHolds(const RegionStep& step, const std::string& type) {
  return std::any_of(step.begin(), step.end(), [&](const std::string& name) {
    return engine::text::EqualsIgnoreCase(name, type);
  });
}

// An empty type list counts as contained in any step, so GoToStepContainingAsync rules it out
// beforehand.
bool ContainsAllTypes(const RegionStep& step, const std::vector<std::string>& types) {
  return std::all_of(types.begin(), types.end(), [&](const std::string& type) { return StepHolds(step, type); });
}

}  // namespace

RegionSetNavigator::RegionSetNavigator(std::shared_ptr<IRegionStepTable> steps,
                                       std::shared_ptr<INavigationService> navigation,
                                       std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<ISceneLoader> loader,
                                       std::shared_ptr<IAssetBatchLoader> readiness,
                                       std::shared_ptr<IContentAssetKeys> contentKeys,
                                       std::shared_ptr<IDeviceProfile> device)
    : steps_(std::move(steps)),
      navigation_(std::move(navigation)),
      keyState_(std::move(keyState)),
      loader_(std::move(loader)),
      readiness_(std::move(readiness)),
      contentKeys_(std::move(contentKeys)),
      device_(std::move(device)) {}

// Blank entries vanish and the first occurrence fixes the position: {" Bone", "vein", "bone", ""}
// gives {"bone", "vein"}.
std::vector<std::string> RegionSetNavigator::NormalizeTypeList(const std::vector<std::string>& types) {
  std::vector<std::string> normalized;
  for (const auto& type : types) {
    std::string word = StructureTypeNames::TrimLower(type);
    if (word.empty()) continue;
    bool repeated = std::any_of(normalized.begin(), normalized.end(),
                                [&](const std::string& known) { return engine::text::EqualsIgnoreCase(known, word); });
    if (!repeated) normalized.push_back(std::move(word));
  }
  return normalized;
}

std::vector<std::string> RegionSetNavigator::OrderTypes(const std::vector<std::string>& types) {
  auto ordered = NormalizeTypeList(types);
  const auto& canonical = StructureTypeNames::CanonicalTypeOrder();
  auto rank = [&](const std::string& type) {
    for (std::size_t i = 0; i < canonical.size(); ++i) {
      if (engine::text::EqualsIgnoreCase(canonical[i], type)) return i;
    }
    // A type outside the canonical order ranks after all known ones; several such types are then
    // sorted by name.
    return canonical.size();
  };
  // Names are distinct (ignoring case), so rank and name order them fully.
  std::sort(ordered.begin(), ordered.end(), [&](const std::string& a, const std::string& b) {
    auto ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return engine::text::CompareIgnoreCase(a, b) < 0;
  });
  return ordered;
}

// Side variants collapse before counting: content with the left and the right upper limb has one
// key, "upperlimb", and keeps that region's table. Two different regions, such as trunk and head,
// use the default key. The stored region key matters only when the content id names no region.
std::string RegionSetNavigator::EffectiveRegionKey() {
  std::vector<std::string> keys;
  for (const auto& key : ContentIds::GetContentRegionKeys(keyState_->ContentId())) {
    std::string plain = StructureNameText::NormalizeVariantName(key);
    bool repeated = std::any_of(keys.begin(), keys.end(),
                                [&](const std::string& known) { return engine::text::EqualsIgnoreCase(known, plain); });
    if (!repeated) keys.push_back(std::move(plain));
  }
  if (keys.empty()) return RegionKeys::KnownForm(keyState_->RegionKey());
  if (keys.size() == 1) return keys.front();
  return RegionKeys::Default();
}

const RegionSteps& RegionSetNavigator::CurrentSteps() { return steps_->GetSteps(EffectiveRegionKey()); }

bool RegionSetNavigator::IsExcluded() const {
  const auto& id = keyState_->ContentId();
  return !engine::text::IsBlank(id) && engine::text::EqualsIgnoreCase(engine::text::TrimView(id), kExcludedContentId);
}

bool RegionSetNavigator::IsComposite() const { return ContentIds::Mentions(keyState_->ContentId(), kCompositeMarker); }

// For composite content, "next" means going back to the remembered previous content, so the step
// table plays no part. Otherwise the answer relies on currentIndex_ as last computed.
bool RegionSetNavigator::CanGoNext() {
  if (IsExcluded()) return false;
  if (IsComposite()) return !engine::text::IsEmpty(keyState_->PreviousContentId());
  // The size is cast before the subtraction, so an empty table gives -1 and the answer false
  // instead of an unsigned wrap-around.
  return currentIndex_ < static_cast<int>(CurrentSteps().size()) - 1;
}

// Scores each step by the types it has beyond the content plus the content's types it lacks, and
// takes the lowest total. On equal totals the step lacking fewer wins: for content {bone, muscle},
// step {bone} scores 0 + 1 and step {bone, ligament, muscle} scores 1 + 0, so the latter is
// chosen. With an empty table the index becomes 0, which is then not a valid position.
void RegionSetNavigator::FindBestStep() {
  auto types = ContentIds::GetContentTypes(keyState_->ContentId());
  const auto& steps = CurrentSteps();
  int bestTotal = INT_MAX, bestMissing = INT_MAX, best = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto& step = steps[i];
    int extra = static_cast<int>(std::count_if(step.begin(), step.end(),
                                               [&](const std::string& name) { return !types.contains(name); }));
    // The content's type tokens are lower case already: an exact test.
    int missing = static_cast<int>(std::count_if(types.begin(), types.end(), [&](const std::string& type) {
      return std::find(step.begin(), step.end(), type) == step.end();
    }));
    int total = extra + missing;
    if (total < bestTotal || (total == bestTotal && missing < bestMissing)) {
      bestTotal = total;
      bestMissing = missing;
      best = static_cast<int>(i);
    }
    // A total of 0 is an exact match that no later step can beat.
    if (total == 0) break;
  }
  currentIndex_ = best;
}

// Repeats the whole type list for each region key of the content, giving one part per region. The
// keys are used as the content spells them, not normalised, so a side marker is carried over into
// the new id.
std::string RegionSetNavigator::BuildContentId(const std::vector<std::string>& types) {
  std::string joined = engine::text::Join(types, std::string(1, ContentIds::kTokenSeparator));
  auto keys = ContentIds::GetContentRegionKeys(keyState_->ContentId());
  if (keys.empty()) return joined + ContentIds::kTokenSeparator + RegionKeys::KnownForm(keyState_->RegionKey());
  std::vector<std::string> parts;
  for (const auto& key : keys) parts.push_back(joined + ContentIds::kTokenSeparator + key);
  return engine::text::Join(parts, std::string(1, ContentIds::kPartSeparator));
}

void RegionSetNavigator::RaiseStepState() { stepStateChanged_.Invoke(currentIndex_ > 0, CanGoNext()); }

// The index has to be recomputed first, because both flags of the event are worked out from it.
void RegionSetNavigator::RefreshStepState() {
  FindBestStep();
  RaiseStepState();
}

void RegionSetNavigator::OpenLoadingScreen(const std::string& contentId, bool first, bool second) {
  // Content id, no payload, the two request flags, and back to the calling
  // screen once the content is loaded.
  navigation_->Open<LoadingScreenView>({std::any(contentId), std::any(), std::any(first), std::any(second),
                                               std::any(true)});
}

// The id is taken by value so that the text outlives the caller's copy while the coroutine is
// suspended.
engine::Task<bool> RegionSetNavigator::IsContentReadyAsync(std::string contentId) {
  auto self = engine::KeepAlive(this);
  co_return co_await readiness_->AreLoadedAsync(contentKeys_->GetAssetKeys(contentId), {});
}

engine::Task<void> RegionSetNavigator::StepPreviousAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (busy_) co_return;
  // The content may have changed by another route since the last step, so the position is found
  // again before moving from it.
  FindBestStep();
  if (currentIndex_ > 0) {
    --currentIndex_;
    co_await ApplyStepAsync(BuildContentId(CurrentSteps()[static_cast<std::size_t>(currentIndex_)]), token);
  }
}

engine::Task<void> RegionSetNavigator::StepNextAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (busy_ || IsExcluded()) co_return;
  if (IsComposite()) {
    // This is a copy, so the id stays usable even if the stored previous id changes during the
    // load.
    auto previous = keyState_->PreviousContentId();
    if (engine::text::IsEmpty(previous)) co_return;
    if (IsHandheld()) {
      co_await LoadContentAsync(*previous, true, false, token, false, true);
    } else {
      OpenLoadingScreen(*previous, true, false);
    }
    co_return;
  }
  FindBestStep();
  if (currentIndex_ + 1 < static_cast<int>(CurrentSteps().size())) {
    ++currentIndex_;
    co_await ApplyStepAsync(BuildContentId(CurrentSteps()[static_cast<std::size_t>(currentIndex_)]), token);
  }
}

// Loads in place when the assets are ready, and on handheld devices even when they are not;
// otherwise the loading screen does the work.
engine::Task<void> RegionSetNavigator::ApplyStepAsync(std::string contentId, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  bool ready = co_await IsContentReadyAsync(contentId);
  if (ready || IsHandheld()) {
    co_await LoadContentAsync(contentId, false, false, token, false, true);
    co_return;
  }
  // Only this branch raises the event itself: the in-place load raises it after loading, once the
  // index has been recomputed.
  RaiseStepState();
  OpenLoadingScreen(contentId, false, false);
}

engine::Task<void> RegionSetNavigator::LoadContentAsync(std::string contentId, bool first, bool second,
                                                        engine::CancellationToken token, bool third,
                                                        bool refreshAfterwards) {
  auto self = engine::KeepAlive(this);
  busy_ = true;
  // Both handlers share this pair, so each event carries the latest fraction and the latest text:
  // a status arriving at 0.4 is sent out with 0.4.
  auto progress = std::make_shared<std::pair<float, std::string>>(0.0f, std::string());
  auto onProgress = loader_->LoadProgressChanged().Subscribe([this, progress](float value) {
    progress->first = std::clamp(value, 0.0f, 1.0f);
    loadProgressChanged_.Invoke(progress->first, progress->second);
  });
  auto onStatus = loader_->LoadStatusChanged().Subscribe([this, progress](const std::string& status) {
    progress->second = status;
    loadProgressChanged_.Invoke(progress->first, progress->second);
  });
  busyChanged_.Invoke(true);
  loadProgressChanged_.Invoke(0.0f, std::string());
  // The exception is held back so that the clean-up below also runs after a failed load, and is
  // rethrown last. In that case the index is not recomputed and no step event is raised.
  std::exception_ptr failure;
  try {
    co_await loader_->LoadAsync(SceneOpenRequest(contentId, {}, first, second, third), token);
    FindBestStep();
    if (refreshAfterwards) RaiseStepState();
  } catch (...) {
    failure = std::current_exception();
  }
  onProgress.Reset();
  onStatus.Reset();
  // Cleared before the event, so a listener that reacts by starting another step is not turned
  // away as busy.
  busy_ = false;
  busyChanged_.Invoke(false);
  if (failure) std::rethrow_exception(failure);
}

// Adds to the content and never removes: with bone shown and muscle requested, the new id holds
// both. Returns false when a load is already running, and true without loading when nothing is
// missing.
engine::Task<bool> RegionSetNavigator::ShowTypesAsync(std::vector<std::string> types, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (busy_) co_return false;
  auto wanted = NormalizeTypeList(types);
  if (wanted.empty()) co_return true;
  auto current = ContentIds::GetContentTypes(keyState_->ContentId());
  bool shown = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& type) { return current.contains(type); });
  if (shown) co_return true;
  std::vector<std::string> all(current.begin(), current.end());
  // Overlaps between the two lists are harmless, since OrderTypes drops repeats.
  all.insert(all.end(), wanted.begin(), wanted.end());
  // The last argument suppresses the step event, though the index itself is still recomputed after
  // the load.
  co_await LoadContentAsync(BuildContentId(OrderTypes(all)), false, false, token, true, false);
  co_return true;
}

// False is reserved for the loading screen taking over; a running load, an empty request and
// content that already has the requested id all return true without loading anything.
engine::Task<bool> RegionSetNavigator::OpenTypesAsync(std::vector<std::string> types, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (busy_) co_return true;
  auto wanted = NormalizeTypeList(types);
  if (wanted.empty()) co_return true;
  std::string id = BuildContentId(wanted);
  if (engine::text::EqualsIgnoreCase(id, keyState_->ContentId())) co_return true;
  bool ready = co_await IsContentReadyAsync(id);
  if (ready) {
    co_await LoadContentAsync(id, false, false, token, false, true);
    co_return true;
  }
  RaiseStepState();
  if (IsHandheld()) {
    co_await LoadContentAsync(id, false, false, token, false, true);
    co_return true;
  }
  OpenLoadingScreen(id, false, false);
  co_return false;
}

engine::Task<void> RegionSetNavigator::GoToStepContainingAsync(std::vector<std::string> types,
                                                               engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  if (busy_ || types.empty()) co_return;
  FindBestStep();
  auto wanted = NormalizeTypeList(types);
  if (wanted.empty()) co_return;
  const auto& steps = CurrentSteps();
  // A region without a step table has no step to go to.
  if (steps.empty()) co_return;
  // The index is in range here: FindBestStep took it from the same table, and nothing has been
  // awaited since.
  if (ContainsAllTypes(steps[static_cast<std::size_t>(currentIndex_)], wanted)) co_return;
  // Steps in the fixed tables are cumulative, so the first match adds the fewest types. From the
  // ligament step of the default table (index 1), a request for artery goes to index 9, which
  // brings vein as well.
  for (std::size_t i = static_cast<std::size_t>(currentIndex_) + 1; i < steps.size(); ++i) {
    if (ContainsAllTypes(steps[i], wanted)) {
      currentIndex_ = static_cast<int>(i);
      co_await ApplyStepAsync(BuildContentId(steps[i]), token);
      co_return;
    }
  }
}

bool RegionSetNavigator::CoversAnyType(const std::vector<std::string>& types) {
  auto wanted = NormalizeTypeList(types);
  // An empty or blank request counts as not covered, unlike in ContainsAllTypes, where it would
  // match.
  if (wanted.empty()) return false;
  for (const auto& step : CurrentSteps()) {
    for (const auto& type : wanted) {
      if (StepHolds(step, type)) return true;
    }
  }
  return false;
}

}  // namespace velmora

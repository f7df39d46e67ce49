/*
 * Turns a quiz start request into one of two kinds of session, or into null with a logged warning
 * when nothing can be asked. A request with neither a question set nor ids is open: pins on the
 * targets come first, and without pins the structures sharing the first target's type group are
 * asked. An explicit request either resumes a pin quiz straight from its ids or gathers question
 * objects, from the given set first and by looking the ids up in the scene when that set yields
 * nothing. Whether a marker is among the gathered objects then decides the kind of session.
 */
#include "quiz/QuizSessionFactory.h"

#include <algorithm>

#include "app/settings/SettingsRecord.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/scene/Collider.h"
#include "quiz/PresetQuizSession.h"
#include "quiz/SceneQuizSession.h"
#include "quiz/StructureReferences.h"
#include "scene/names/StructureNameDecorations.h"

namespace velmora {

namespace txt = engine::text;

namespace {

// Walks depth first, so a parent stands before its children in the output. A dead object ends its
// branch; whether an object is active is not checked here.
void CollectSubtree(const std::shared_ptr<engine::GameObject>& object,
                    std::vector<std::shared_ptr<engine::GameObject>>& out) {
  if (!engine::IsAlive(object)) return;
  out.push_back(object);
  for (const auto& child : object->transform().Children()) CollectSubtree(child, out);
}

// One enabled collider on the object or below it is enough.
bool HasEnabledCollider(const engine::GameObject& object) {
  for (const auto& collider : object.GetComponentsInChildren<engine::Collider>(true)) {
    if (collider->IsEnabled()) return true;
  }
  return false;
}

// An absent list and an empty one both print 0, which is why the request log also states whether
// the request was explicit.
std::string Count(const std::optional<std::vector<std::shared_ptr<engine::GameObject>>>& list) {
  return std::to_string(list ? list->size() : 0);
}

}  // namespace

QuizSessionFactory::QuizSessionFactory(std::shared_ptr<ILogService> log,
                                       std::shared_ptr<ILocalizationService> localization,
                                       std::shared_ptr<StructureCatalog> catalog,
                                       std::shared_ptr<IStructureObjectList> structures,
                                       std::shared_ptr<ISceneFacade> scene)
    : log_(std::move(log)),
      localization_(std::move(localization)),
      catalog_(std::move(catalog)),
      structures_(std::move(structures)),
      scene_(std::move(scene)) {}

// Create uses the result as a prefix to compare other types with, so it has to remain the
// beginning of the types it groups.
std::string QuizSessionFactory::GroupKey(const std::string& typeText) {
  // "muscle.lt, upper limb 2" and "muscle.rt" group together as "muscle".
  return StructureNameDecorations::WithoutSidesAndDigits(typeText);
}

// Without an info provider no object has pins. The liveness test stands before GetName so that a
// null or dead object is never asked for its name.
bool QuizSessionFactory::HasPins(const ObjectPtr& object) const {
  auto provider = scene_->Annotations().InfoProvider();
  return provider && engine::IsAlive(object) && !provider->GetInfo(object->GetName()).empty();
}

// The provider is not checked here, so a non-empty list requires one. Pinned guarantees this:
// without a provider it returns an empty list and the loop does not run. Two structures with 3 and
// 2 pins give 5.
int QuizSessionFactory::PinCount(const std::vector<ObjectPtr>& objects) const {
  auto provider = scene_->Annotations().InfoProvider();
  int total = 0;
  for (const auto& object : objects) total += static_cast<int>(provider->GetInfo(object->GetName()).size());
  return total;
}

std::vector<std::shared_ptr<engine::GameObject>> QuizSessionFactory::Pinned(const std::vector<ObjectPtr>& targets) const {
  std::vector<ObjectPtr> out;
  for (const auto& target : targets) {
    if (HasPins(target)) out.push_back(target);
  }
  return DistinctAlive(out);
}

std::shared_ptr<IQuizSession> QuizSessionFactory::Preset(const std::vector<ObjectPtr>& hosts,
                                                         const std::optional<std::vector<ObjectPtr>>& markers,
                                                         const std::vector<ObjectPtr>& isolateSet,
                                                         const std::string& language,
                                                         const std::optional<std::vector<std::string>>& orderIds) {
  return std::make_shared<PresetQuizSession>(hosts, markers, isolateSet, localization_, scene_, language, log_,
                                             orderIds, std::string(QuizTexts::ModelLanguage));
}

std::shared_ptr<IQuizSession> QuizSessionFactory::Scene(const std::vector<ObjectPtr>& questions,
                                                        const std::string& language, bool keepOrder) {
  return std::make_shared<SceneQuizSession>(questions, localization_, catalog_, scene_, language, keepOrder,
                                            std::string(QuizTexts::ModelLanguage));
}

std::shared_ptr<IQuizSession> QuizSessionFactory::Create(const QuizStartOptions& options) {
  auto targets = DistinctAlive(options.Targets);
  // An empty id list counts as no ids at all.
  const bool hasIds = options.StartQuestionIds && !options.StartQuestionIds->empty();
  // A question set that is present but empty still makes the request explicit. Without ids such a
  // request ends in null and does not fall back to the targets' pins or type group.
  const bool explicitSet = options.QuestionSet.has_value() || hasIds;
  std::optional<std::vector<ObjectPtr>> set;
  if (options.QuestionSet) set = DistinctAlive(*options.QuestionSet);
  log_->Info("Quiz request: " + std::to_string(targets.size()) + " targets, explicit " +
             (explicitSet ? "yes" : "no") + ", set " + Count(options.QuestionSet) + " (" + Count(set) + " kept), " +
             std::to_string(options.StartQuestionIds ? options.StartQuestionIds->size() : 0) + " ids, language " +
             options.Language);
  if (!explicitSet) {
    auto pinned = Pinned(targets);
    if (int pins = PinCount(pinned); pins > 0) {
      log_->Info("Pin quiz over " + std::to_string(pins) + " pins of " + std::to_string(targets.size()) + " targets");
      // Only the pinned targets host questions, but all targets go in as the isolate set, those
      // without pins included.
      return Preset(pinned, std::nullopt, targets, options.Language, std::nullopt);
    }
    if (targets.empty()) {
      log_->Warning("The quiz has no target");
      return nullptr;
    }
    // Only the first target decides the group; the types of further targets are not looked at.
    const auto& first = targets.front();
    auto record = structures_->FindStructureInfo(*first);
    std::string type = record ? record->Type : std::string();
    if (txt::IsBlank(type)) {
      log_->Warning("The quiz target '" + first->GetName() + "' has no structure type");
      return nullptr;
    }
    std::string key = GroupKey(type);
    std::vector<ObjectPtr> candidates;
    for (const auto& object : structures_->StructureObjects()) {
      // A candidate has to be alive, active in the hierarchy and have an enabled collider; the
      // rest are left out even if their type fits.
      if (!engine::IsAlive(object) || !object->ActiveInHierarchy() || !HasEnabledCollider(*object)) continue;
      auto candidateRecord = structures_->FindStructureInfo(*object);
      // The candidate's full type is tested against the shortened key: with the key "muscle", both
      // "muscle.rt" and "muscle.lt, upper limb 2" are taken.
      if (candidateRecord && txt::StartsWith(candidateRecord->Type, key)) candidates.push_back(object);
    }
    candidates = DistinctAlive(candidates);
    if (candidates.empty()) {
      log_->Warning("No structure of the type group '" + key + "' can be asked");
      return nullptr;
    }
    log_->Info("Structure quiz over the group '" + key + "': " + std::to_string(candidates.size()) + " structures");
    return Scene(candidates, options.Language, false);
  }
  // This resume path runs before the question set is used, so with KeepOrder and marker ids,
  // pinned targets win over a given set. The ids go to the session unresolved. If no target has
  // pins, control falls through to the general path below.
  if (options.KeepOrder && hasIds) {
    const auto& ids = *options.StartQuestionIds;
    bool markerIds = std::any_of(ids.begin(), ids.end(),
                                 [](const std::string& id) { return id.starts_with(StructureReferences::MarkerPrefix); });
    if (markerIds) {
      auto pinned = Pinned(targets);
      if (!pinned.empty()) {
        log_->Info("Pin quiz resumed over " + std::to_string(pinned.size()) + " structures, " +
                   std::to_string(ids.size()) + " ids");
        return Preset(pinned, std::nullopt, targets, options.Language, ids);
      }
    }
  }
  std::vector<ObjectPtr> chosen = set ? *set : std::vector<ObjectPtr>{};
  // Ids are looked up only when the set is absent or has nothing left after DistinctAlive;
  // otherwise the set alone supplies the questions.
  if (chosen.empty() && hasIds) {
    std::vector<ObjectPtr> pool = DistinctAlive(structures_->StructureObjects());
    log_->Info("Finding " + std::to_string(options.StartQuestionIds->size()) + " ids again among " +
               std::to_string(targets.size()) + " targets and " + std::to_string(pool.size()) + " structures");
    chosen = ChooseQuestionSet(*options.StartQuestionIds, targets, pool);
    log_->Info("Question set of " + std::to_string(chosen.size()));
  }
  if (chosen.empty()) {
    log_->Warning("The quiz request names no question");
    return nullptr;
  }
  // A single marker makes the whole set a pin quiz, even if plain structures are mixed in.
  bool markerSet =
      std::any_of(chosen.begin(), chosen.end(), [](const ObjectPtr& o) { return StructureReferences::IsMarker(o.get()); });
  log_->Info(std::string(markerSet ? "Pin" : "Structure") + " question set of " + std::to_string(chosen.size()));
  if (markerSet) {
    // The ids go along only when the order must be kept.
    return Preset(targets, chosen, targets, options.Language,
                  options.KeepOrder ? options.StartQuestionIds : std::nullopt);
  }
  return Scene(chosen, options.Language, options.KeepOrder);
}

// Resolves ids to objects in the order of the ids. Blank ids are skipped without being counted as
// missing, and an object reached twice is kept once. For the ids A, blank, B, A with B not found,
// the result holds A alone and the log shows 4 ids, 1 missing.
std::vector<std::shared_ptr<engine::GameObject>> QuizSessionFactory::ChooseQuestionSet(
    const std::vector<std::string>& ids, const std::vector<ObjectPtr>& targets, const std::vector<ObjectPtr>& pool) {
  // The targets' subtrees are kept as a list of their own because the marker fallback below
  // searches them before the wider candidates.
  std::vector<ObjectPtr> subtree;
  for (const auto& target : targets) CollectSubtree(target, subtree);
  subtree = DistinctAlive(subtree);
  std::vector<ObjectPtr> candidates = subtree;
  candidates.insert(candidates.end(), pool.begin(), pool.end());
  auto everything = StructureReferences::AllSceneObjects();
  candidates.insert(candidates.end(), everything.begin(), everything.end());
  candidates = DistinctAlive(candidates);
  std::vector<ObjectPtr> result;
  int missing = 0;
  for (const auto& id : ids) {
    if (txt::IsBlank(id)) continue;
    ObjectPtr found;
    if (id.starts_with(StructureReferences::MarkerPrefix)) {
      found = StructureReferences::ResolveStructureId(id, candidates);
      if (!found) {
        // A marker whose parent was renamed: prefer one under a matching parent.
        std::string rest = id.substr(StructureReferences::MarkerPrefix.size());
        // The first bar separates parent from name: "Femur|Head" gives the parent "Femur" and the
        // name "Head", each then normalized. Without a bar the parent key is empty and the whole
        // rest is the name.
        auto bar = rest.find('|');
        std::string parentKey = bar == std::string::npos ? std::string() : StructureReferences::NormalizeStructureId(rest.substr(0, bar));
        std::string nameKey = StructureReferences::NormalizeStructureId(bar == std::string::npos ? rest : rest.substr(bar + 1));
        // Returns the first marker whose name and parent both match. Failing that, it returns the
        // first with the right name under another parent, or null if no name matches.
        auto pick = [&](const std::vector<ObjectPtr>& from) -> ObjectPtr {
          ObjectPtr other;
          for (const auto& object : from) {
            if (!StructureReferences::IsMarker(object.get()) ||
                StructureReferences::NormalizeStructureId(object->GetName()) != nameKey) {
              continue;
            }
            if (StructureReferences::ParentMatches(StructureReferences::NormalizedParentName(*object), parentKey)) {
              return object;
            }
            if (!other) other = object;
          }
          return other;
        };
        // The wider list is searched only if the subtrees hold no marker of that name, so a marker
        // under the targets wins even when its parent differs and a better parent match exists
        // elsewhere.
        found = pick(subtree);
        if (!found) found = pick(candidates);
      }
    } else if (id.starts_with(StructureReferences::StructurePrefix)) {
      found = StructureReferences::ResolveStructureId(id, candidates);
    }
    // An id with neither known prefix also arrives here as null and counts as missing. Duplicates
    // are found by comparing the objects, so two different ids that lead to one object add it
    // once.
    if (!found) {
      ++missing;
    } else if (std::find(result.begin(), result.end(), found) == result.end()) {
      result.push_back(found);
    }
  }
  log_->Info("Question ids: " + std::to_string(ids.size()) + ", candidates " + std::to_string(candidates.size()) +
             ", found " + std::to_string(result.size()) + ", missing " + std::to_string(missing));
  return result;
}

}  // namespace velmora

/*
 * Runs a quiz by moving an index through a question list that the constructor fixes together with
 * its ids, display mode and answer names. Start prepares the scene and calls Next, which advances
 * the index, isolates or highlights the target, frames it and builds the step that CheckAnswer
 * compares against. Resume jumps ahead by setting the index and reusing Next. End undoes the
 * display mode and switches the hidden structures on again. Start, Next and End work through the
 * scene facade, which must not be null.
 */
#include "quiz/SceneQuizSession.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Text.h"
#include "quiz/StructureReferences.h"
#include "scene/structures/StructureInfoComponent.h"
#include "ui/localization/StructureDisplayName.h"
#include "ui/widgets/UiRandom.h"

namespace velmora {

namespace txt = engine::text;

std::vector<std::string> QuizNames::DistinctIgnoreCase(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& o) { return txt::EqualsIgnoreCase(o, name); });
    if (!seen) out.push_back(name);
  }
  return out;
}

std::vector<float> QuizNames::RandomKeys(std::size_t count) {
  std::vector<float> keys(count);
  for (auto& key : keys) key = UiRandom::Range(0.0f, 1.0f);
  return keys;
}

SceneQuizSession::SceneQuizSession(const std::vector<ObjectPtr>& objects,
                                   std::shared_ptr<ILocalizationService> localization,
                                   std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<ISceneFacade> scene,
                                   std::string language, bool keepOrder, std::string baseLanguage)
    : localization_(std::move(localization)),
      catalog_(std::move(catalog)),
      scene_(std::move(scene)),
      language_(std::move(language)),
      baseLanguage_(std::move(baseLanguage)) {
  // A kept order replays the list as given, less dead objects and repeats. Otherwise the tour
  // starts at a random structure and goes on to one of the 3 nearest, so the camera tends to make
  // short moves.
  questions_ = keepOrder ? DistinctAlive(objects)
                         : StructureReferences::OrderByNearestNeighbour(DistinctAlive(objects),
                                                                        StructureReferences::GetStructureCentre, 3);
  for (const auto& question : questions_) questionIds_.push_back(StructureReferences::StructureId(question.get()));
  // The first question alone decides the mode for the whole session: a first token starting with
  // "vein" highlights every question, even if a later one has another type.
  mode_ = SceneQuizMode::Isolation;
  if (!questions_.empty()) {
    std::string token = TypeToken(questions_.front().get());
    for (auto prefix : HighlightTypePrefixes) {
      if (!token.empty() && token.starts_with(prefix)) mode_ = SceneQuizMode::Highlight;
    }
  }
  answerNames_ = ComputeAnswerNames();
}

std::string SceneQuizSession::TypeToken(const engine::GameObject* object) {
  auto record = StructureInfoComponent::RecordOf(object);
  if (!record || txt::IsBlank(record->Type)) return {};
  auto first = txt::Split(record->Type, ',');
  return first.empty() ? std::string() : txt::ToLower(txt::Trim(first.front()));
}

bool QuizNames::AsksModelNames(std::string_view language, std::string_view baseLanguage,
                               const ILocalizationService* localization) {
  if (language != baseLanguage) return false;
  // For example, with both codes "la" and an interface in "en" the model's names are asked; with
  // the interface in "LA" they are not, as this comparison ignores case. Without a service the
  // model's names are used.
  return !localization || !txt::EqualsIgnoreCase(localization->LanguageCode(), baseLanguage);
}

std::string SceneQuizSession::GetDisplayName(const ObjectPtr& object) const {
  if (!object) return {};
  const std::string& key = object->GetName();
  if (QuizNames::AsksModelNames(language_, baseLanguage_, localization_.get())) {
    // The display name in the model's own language (its English name, with
    // the side), whatever the interface speaks.
    if (catalog_) {
      auto record = catalog_->Find(key);
      if (record && record->Names && !txt::IsBlank(record->Names->English)) return record->Names->English;
    }
    return StructureDisplayName::OfModel(key, nullptr);
  }
  if (catalog_ && localization_) {
    auto record = catalog_->Find(key);
    if (record && record->Names) {
      std::string name = localization_->PickLocalizedVariant(*record->Names);
      if (!txt::IsBlank(name)) return name;
    }
  }
  return StructureDisplayName::Of(key, localization_.get());
}

std::vector<std::string> SceneQuizSession::ComputeAnswerNames() const {
  std::vector<std::string> parts;
  for (const auto& question : questions_) {
    // One display name can hold several names: "Ulna, Radius" adds two entries to the list, while
    // the step's answer keeps the whole text.
    for (const auto& part : txt::Split(GetDisplayName(question), ',')) {
      std::string trimmed = txt::Trim(part);
      if (!trimmed.empty()) parts.push_back(std::move(trimmed));
    }
  }
  auto names = QuizNames::DistinctIgnoreCase(parts);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return txt::CompareIgnoreCase(a, b) < 0; });
  return names;
}

QuizStep SceneQuizSession::BuildStep(const ObjectPtr& target) const {
  QuizStep step;
  step.Number = index_ + 1;
  step.QuestionCount = Count();
  step.Target = target;
  step.Answer = GetDisplayName(target);
  std::vector<ObjectPtr> others;
  for (const auto& question : questions_) {
    if (question != target) others.push_back(question);
  }
  QuizNames::Shuffle(others);
  // The list was shuffled before this cut, so the three wrong choices are a random pick. With only
  // two questions there is one other name, and the step offers two options.
  if (others.size() > 3) others.resize(3);
  for (const auto& other : others) step.Options.push_back(GetDisplayName(other));
  step.Options.push_back(step.Answer);
  QuizNames::Shuffle(step.Options);
  return step;
}

void SceneQuizSession::HideOtherStructures() {
  std::unordered_set<std::string> kept{std::string(AlwaysKeptType)};
  for (const auto& question : questions_) {
    auto token = TypeToken(question.get());
    if (!token.empty()) kept.insert(token);
  }
  hiddenByQuiz_.clear();
  auto registry = scene_->Model().Objects();
  if (!registry) return;
  for (const auto& object : registry->AllStructures()) {
    if (!engine::IsAlive(object) || !object->ActiveInHierarchy()) continue;
    if (!object->GetComponent<StructureInfoComponent>()) continue;
    auto token = TypeToken(object.get());
    // A structure without a type stays visible, since nothing tells whether it belongs to the
    // asked kinds.
    if (token.empty() || kept.contains(token)) continue;
    object->SetActive(false);
    // Only structures that were active get here, so End doesn't switch on something that was
    // already hidden before the quiz.
    hiddenByQuiz_.push_back(object);
  }
}

bool SceneQuizSession::Start() {
  if (questions_.empty()) return false;
  for (const auto& question : questions_) {
    if (engine::IsAlive(question)) question->SetActive(true);
  }
  HideOtherStructures();
  scene_->Selection().Selection()->ClearSelection();
  if (mode_ == SceneQuizMode::Highlight) scene_->Selection().Picking()->SetPickingEnabled(false);
  // The index starts at -1, so this first call moves it to 0 and shows question 1.
  Next();
  return true;
}

bool SceneQuizSession::Next() {
  // After the last question the index, the scene and the current step all stay as they are; with 3
  // questions this happens at index 2.
  if (index_ + 1 >= Count()) return false;
  ++index_;
  const auto& target = questions_[static_cast<std::size_t>(index_)];
  if (mode_ == SceneQuizMode::Isolation) {
    scene_->Visibility().History()->Isolate({target});
  } else {
    // The target stands out among the shown structures of its kind whatever
    // the highlight setting says: the see-through look on everything else
    // (a structure that only takes the highlight material gets that).
    auto variants = scene_->Focus().MaterialVariants();
    // Clears the previous question's materials before the new target gets its own; otherwise
    // structures already asked would stay highlighted.
    variants->RestoreAll();
    variants->ApplyHighlight(target);
    variants->ApplyGroupHighlight({target});
  }
  // Frames the structure without selecting it (a selection would name it).
  scene_->Focus().Focus()->FocusOnObjects({target});
  current_ = BuildStep(target);
  return true;
}

bool SceneQuizSession::Resume(int questionIndex, int solvedCount) {
  solved_ = std::clamp(solvedCount, 0, Count());
  if (Count() == 0) return false;
  // Position 0 needs no move, as Start has already shown the first question.
  if (questionIndex <= 0) return true;
  if (questionIndex >= Count()) return false;
  // Next adds one, so the index is set one short: resuming at 4 of 10 stores 3, and Next then
  // shows index 4, which is question number 5.
  index_ = questionIndex - 1;
  Next();
  return true;
}

bool SceneQuizSession::CheckAnswer(const std::string& answer) {
  // A step number of 0 means no question has been built yet, so even an empty answer is refused
  // then. The text must match exactly, including case.
  if (answer != current_.Answer || current_.Number == 0) return false;
  ++solved_;
  return true;
}

void SceneQuizSession::SetNamingLanguage(const std::string& code) {
  if (code == language_) return;
  language_ = code;
  answerNames_ = ComputeAnswerNames();
  // The current step is built again in the new language, with freshly drawn and shuffled options;
  // the scene and the solved count don't change. Before Start the index is -1 and there is no step
  // to rebuild.
  if (index_ >= 0 && index_ < Count()) current_ = BuildStep(questions_[static_cast<std::size_t>(index_)]);
}

void SceneQuizSession::End() {
  if (mode_ == SceneQuizMode::Isolation) {
    scene_->Visibility().History()->EndIsolation();
  } else {
    scene_->Focus().MaterialVariants()->RestoreAll();
    scene_->Selection().Picking()->SetPickingEnabled(true);
  }
  for (const auto& object : hiddenByQuiz_) {
    if (engine::IsAlive(object)) object->SetActive(true);
  }
  hiddenByQuiz_.clear();
  // The questions end up active even if some were hidden before the quiz, because Start switched
  // them on without recording their state.
  for (const auto& question : questions_) {
    if (engine::IsAlive(question)) question->SetActive(true);
  }
}

}  // namespace velmora

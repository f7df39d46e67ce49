#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/IQuizSession.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/localization/ILocalizationService.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

enum class SceneQuizMode : int { Highlight = 0, Isolation = 1 };

// A quiz over whole structures of the loaded scene: the camera frames the
// asked structure, which is either highlighted among the structures of its
// kind (thin vessels and nerves) or shown alone (isolation). Structures of
// other types than the asked ones are switched off while it runs.
class SceneQuizSession : public IQuizSession, public ISessionLanguage {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  // Type tokens whose structures are asked highlighted rather than isolated.
  static constexpr std::array<std::string_view, 4> HighlightTypePrefixes = {"artery", "vein", "nerve", "lymph"};
  // The type that is never switched off (the skeleton keeps the orientation).
  static constexpr std::string_view AlwaysKeptType = "bone";

  SceneQuizSession(const std::vector<ObjectPtr>& objects, std::shared_ptr<ILocalizationService> localization,
                   std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<ISceneFacade> scene,
                   std::string language, bool keepOrder, std::string baseLanguage);

  int QuestionNumber() const override { return index_ + 1; }
  int Count() const override { return static_cast<int>(questions_.size()); }
  bool HasNext() const override { return index_ + 1 < Count(); }
  std::vector<std::string> AnswerNames() const override { return answerNames_; }
  std::vector<std::string> QuestionIds() const override { return questionIds_; }
  bool Start() override;
  bool Next() override;
  bool Resume(int questionIndex, int solvedCount) override;
  bool CheckAnswer(const std::string& answer) override;
  void End() override;
  QuizProgress Progress() const override { return QuizProgress(solved_, Count()); }
  const QuizStep& CurrentStep() const override { return current_; }
  std::string TypeName() const override { return "SceneQuizSession"; }
  void SetNamingLanguage(const std::string& code) override;

  SceneQuizMode Mode() const { return mode_; }
  const std::vector<ObjectPtr>& Questions() const { return questions_; }
  std::string GetDisplayName(const ObjectPtr& object) const;
  // The first type of the object's record, trimmed and lower-cased; empty
  // without a record or type.
  static std::string TypeToken(const engine::GameObject* object);

 private:
  std::vector<std::string> ComputeAnswerNames() const;
  QuizStep BuildStep(const ObjectPtr& target) const;
  void HideOtherStructures();

  std::vector<ObjectPtr> questions_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<ISceneFacade> scene_;
  std::string language_;
  std::string baseLanguage_;
  SceneQuizMode mode_ = SceneQuizMode::Isolation;
  std::vector<ObjectPtr> hiddenByQuiz_;
  int index_ = -1;
  int solved_ = 0;
  std::vector<std::string> answerNames_;
  QuizStep current_;
  std::vector<std::string> questionIds_;
};

// Sorts, removes repeats and shuffles the quiz's name lists.
struct QuizNames {
  // Names without repeats (ignoring case; the first spelling stays), in order.
  static std::vector<std::string> DistinctIgnoreCase(const std::vector<std::string>& names);
  // The items in a random order (a fresh uniform key per item).
  template <class T>
  static void Shuffle(std::vector<T>& items);
  static std::vector<float> RandomKeys(std::size_t count);
  // Whether names asked in `language` are the model's own names: the
  // model's naming language (`baseLanguage`) asks them, unless the interface
  // itself speaks it; then its names are the interface's own.
  static bool AsksModelNames(std::string_view language, std::string_view baseLanguage,
                             const ILocalizationService* localization);
};

template <class T>
void QuizNames::Shuffle(std::vector<T>& items) {
  auto keys = RandomKeys(items.size());
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
  });
  std::vector<T> out;
  out.reserve(items.size());
  for (auto i : order) out.push_back(std::move(items[i]));
  items = std::move(out);
}

}  // namespace velmora

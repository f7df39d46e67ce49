#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "quiz/IQuizSession.h"
#include "scene/records/PlacementRecord.h"
#include "ui/localization/ILocalizationService.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// One question of a pin quiz: a structure and one of its pin placements.
struct PresetStep {
  std::shared_ptr<engine::GameObject> Host;
  PlacementRecord Record;
  std::string Name() const;
  const std::string& PinId() const { return Record.Name; }
  // Host name + '|' + pin id (the part of a marker id after its prefix).
  std::string Key() const { return Name() + "|" + PinId(); }
  std::string QuestionId() const;
};

// A quiz over the marker pins of structures: the quiz's structures are
// isolated, only the asked pin stands, and the camera flies to each new pin.
// Optionally limited to given marker objects and ordered by stored ids, so a
// saved quiz replays the same pins in the same order. End restores the pins
// and the information display exactly as Start found them, and touches
// nothing that Start did not change.
class PresetQuizSession : public IQuizSession, public ISessionLanguage {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  // The string table of the pin names in other naming languages, keyed by
  // host name + KeySeparator + pin id.
  static constexpr std::string_view PinLabelTable = "QuizPins";
  static constexpr std::string_view KeySeparator = ".";

  PresetQuizSession(const std::vector<ObjectPtr>& hosts, const std::optional<std::vector<ObjectPtr>>& markers,
                    std::vector<ObjectPtr> isolateSet, std::shared_ptr<ILocalizationService> localization,
                    std::shared_ptr<ISceneFacade> scene, std::string language, std::shared_ptr<ILogService> log,
                    const std::optional<std::vector<std::string>>& orderIds, std::string baseLanguage);

  int QuestionNumber() const override { return index_ + 1; }
  int Count() const override { return static_cast<int>(steps_.size()); }
  bool HasNext() const override { return index_ + 1 < Count(); }
  std::vector<std::string> AnswerNames() const override { return answerNames_; }
  std::vector<std::string> QuestionIds() const override { return questionIds_; }
  bool Start() override;
  bool Next() override { return Advance(true); }
  bool Resume(int questionIndex, int solvedCount) override;
  bool CheckAnswer(const std::string& answer) override;
  void End() override;
  QuizProgress Progress() const override { return QuizProgress(solved_, Count()); }
  const QuizStep& CurrentStep() const override { return current_; }
  std::string TypeName() const override { return "PresetQuizSession"; }
  void SetNamingLanguage(const std::string& code) override;

  const std::vector<PresetStep>& Steps() const { return steps_; }
  std::string GetStepDisplayName(const PresetStep& step) const;

 private:
  void BuildPresetSteps(const std::vector<ObjectPtr>& hosts, const std::optional<std::vector<ObjectPtr>>& markers,
                        const std::optional<std::vector<std::string>>& orderIds);
  std::vector<std::string> ComputeAnswerNames() const;
  QuizStep BuildPresetStep(const PresetStep& step, const ObjectPtr& pin) const;
  ObjectPtr FindPinObject(const PresetStep& step) const;
  std::vector<ObjectPtr> AllPinObjects() const;
  void CreatePins();
  void HidePins();
  ObjectPtr ResolvePinObject(const PresetStep& step);
  bool Advance(bool moveCamera);
  bool FocusCurrentPin();

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ISceneFacade> scene_;
  std::vector<PresetStep> steps_;
  std::vector<ObjectPtr> isolateSet_;
  std::string language_;
  std::string baseLanguage_;
  int index_ = -1;
  int solved_ = 0;
  // What Start found, and whether it changed anything that End restores.
  bool started_ = false;
  bool pinsShownAtStart_ = false;
  bool infoVisibleAtStart_ = false;
  std::vector<std::string> answerNames_;
  std::vector<std::string> questionIds_;
  QuizStep current_;
};

}  // namespace velmora

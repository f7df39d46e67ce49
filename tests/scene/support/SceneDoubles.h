/*
 * Replaces scene and interface services with objects that keep what they were told in public
 * fields, which a test reads after the call. Where nothing is recorded, a call does nothing or
 * gives a neutral answer such as false. A few doubles also behave: the localization answers from
 * its table, the sounds keep a mask of enabled kinds, and the display mode really switches objects
 * off and on. Doubles given the same journal write into one list in the order they are called.
 */
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "scene/loading/IBackgroundDownloads.h"
#include "scene/services/IDisplayMode.h"
#include "scene/services/IFocusService.h"
#include "scene/services/IMaterialVariantService.h"
#include "scene/services/IMultiSelectMode.h"
#include "scene/services/ISoundPlayer.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/navigation/INavigationService.h"

// Stand-ins for the services of other subsystems that the scene model calls;
// each records what it was asked.
namespace velmora::testing {

// A shared journal, so that tests can check the order of calls across doubles.
using Journal = std::shared_ptr<std::vector<std::string>>;
// Pass one journal to several doubles to see their calls in one order; a RecordingFocus made
// without one gets its own.
inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }

struct OpenedScreen {
  // std::type_index has no default constructor, so the type void fills the place; it also marks a
  // screen opened by name.
  std::type_index view = typeid(void);
  std::vector<std::any> arguments;
  bool IsLoadingScreen() const { return view == typeid(LoadingScreenView); }
};

class RecordingNavigation : public INavigationService {
 public:
  bool CanGoBack() const override { return false; }
  void OpenScreen(std::type_index viewType, ScreenArgs args) override { opened.push_back({viewType, args.Values()}); }
  void OpenScreenByName(std::string_view, ScreenArgs args) override { opened.push_back({typeid(void), args.Values()}); }
  // Goes through OpenScreen, so a reset leaves the same record as a plain opening.
  void ResetAndOpenScreen(std::type_index viewType, ScreenArgs args) override { OpenScreen(viewType, std::move(args)); }
  void NavigateBack() override {}
  bool LeaveScreen(const ScreenPresenter&) override { return false; }
  std::vector<OpenedScreen> opened;
};

// Texts by key; anything else answers the key itself, as a missing text does.
class TableLocalization : public ILocalizationService {
 public:
  std::string LanguageCode() const override { return language; }
  // Does not raise languageChanged: a test that needs the event invokes it itself.
  void SetLanguage(std::string_view code) override { language = std::string(code); }
  std::string PickLocalizedVariant(const LocalizedTextPair& pair) const override {
    // Codes other than "ru" get the English text.
    return language == "ru" ? pair.Russian : pair.English;
  }
  std::string GetText(std::string_view key, std::string_view) override {
    auto found = texts.find(std::string(key));
    return found == texts.end() ? std::string(key) : found->second;
  }
  std::vector<std::pair<std::string, std::string>> EnumerateTexts(std::string_view) override { return {}; }
  std::vector<std::string> GetTextList(std::string_view) override { return {}; }
  engine::Event<>& LanguageChanged() override { return languageChanged; }
  std::map<std::string, std::string> texts;
  std::string language = "ru";
  engine::Event<> languageChanged;
};

class RecordingFocus : public IFocusService {
 public:
  explicit RecordingFocus(Journal journal = NewJournal()) : journal(std::move(journal)) {}
  void FocusSelection() override {
    journal->push_back("focus selection");
    // Tells in which frame the focus was asked for, which the journal alone cannot show.
    frames.push_back(engine::Time::FrameCount());
  }
  void FocusWholeModel() override { journal->push_back("focus model"); }
  bool FocusObjectSmoothly(const std::shared_ptr<engine::GameObject>&) override { return false; }
  void FocusOn(const std::shared_ptr<engine::GameObject>&) override {}
  void FocusOnObjects(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  void SetVerticalOffset(float) override {}
  void SetScreenOffset(float, float) override {}
  void SetViewportInsets(float, float) override {}
  void MoveTo(engine::Vector3, engine::Quaternion, std::optional<engine::Vector3>, bool, float, bool, bool) override {}
  Journal journal;
  std::vector<std::int64_t> frames;
};

class RecordingMaterials : public IMaterialVariantService {
 public:
  void ApplyHighlight(const std::shared_ptr<engine::GameObject>&) override {}
  bool RestoreHighlight(const std::shared_ptr<engine::GameObject>&) override { return false; }
  bool VariantsEnabled() override { return false; }
  void ApplyHighlightAll(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  void RestoreAll() override { ++restores; }
  void ApplyGroupHighlight(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  int restores = 0;
};

class RecordingMultiSelect : public IMultiSelectMode {
 public:
  bool IsOn() override { return false; }
  void ClearSelection() override { ++clears; }
  void SetOn(bool) override {}
  bool Toggle() override { return false; }
  int clears = 0;
};

class RecordingDownloads : public IBackgroundDownloads {
 public:
  // The journal has no default here and must not be null, as the calls write straight to it.
  explicit RecordingDownloads(Journal journal) : journal(std::move(journal)) {}
  void PauseBackgroundDownloads() override { journal->push_back("pause downloads"); }
  void ResumeBackgroundDownloads() override { journal->push_back("resume downloads"); }
  Journal journal;
};

// The hidden mode's behaviour: the root's other active children go inactive.
class HidingDisplayMode : public IDisplayMode {
 public:
  int Mode() const override { return 0; }
  void Apply(engine::Transform& root, const std::vector<std::shared_ptr<engine::GameObject>>& kept) override {
    // Puts back the flags of an earlier Apply before new ones are noted. Otherwise an object
    // hidden the first time would be noted as inactive now and stay hidden after the final
    // Restore. It also means that an Apply raises restores by one.
    Restore(&root);
    for (const auto& child : root.Children()) {
      bool keep = false;
      for (const auto& object : kept) keep = keep || object == child;
      // Noted before the change and for kept children too, so Restore also undoes what happens to
      // those in between.
      hidden.emplace_back(child, child->ActiveSelf());
      if (!keep) child->SetActive(false);
    }
    ++applies;
  }
  void Restore(engine::Transform*) override {
    for (auto& [object, active] : hidden) {
      // An object may have been destroyed since Apply noted it; such entries are passed over.
      if (engine::IsAlive(object)) object->SetActive(active);
    }
    hidden.clear();
    ++restores;
  }
  std::vector<std::pair<std::shared_ptr<engine::GameObject>, bool>> hidden;
  int applies = 0;
  int restores = 0;
};

class RecordingSounds : public ISoundPlayer {
 public:
  engine::Task<void> ToggleKindAsync(int kind) override {
    // Flips the bits of kind: from mask 0, kind 2 gives 2 and the same call again gives 0.
    mask ^= kind;
    toggled.push_back(kind);
    return engine::CompletedTask();
  }
  // Without kinds the current mask is noted, so the entry shows what was enabled at that moment.
  void Play(const std::shared_ptr<engine::Object>& target) override { played.emplace_back(target, mask); }
  void Play(const std::shared_ptr<engine::Object>& target, int kinds) override { played.emplace_back(target, kinds); }
  void Stop() override { ++stops; }
  // A combined kind needs all its bits: with mask 1, kind 3 gives 1 & 3 = 1, which is not 3, so
  // the answer is false. Kind 0 always counts as enabled.
  bool IsKindEnabled(int kind) override { return (mask & kind) == kind; }
  int mask = 0;
  std::vector<int> toggled;
  std::vector<std::pair<std::shared_ptr<engine::Object>, int>> played;
  int stops = 0;
};

}  // namespace velmora::testing

/*
 * Declares a passive screen: listeners subscribe to its events and answer by calling its setters
 * and playback methods, and the view itself does not link a click to an action. Element names are
 * public constants, so the lookup and the captions share one spelling. Callbacks live only between
 * enable and disable, whereas the busy and service flags, the defaults and the audio source last
 * across both.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "ui/screens/ScreenView.h"
#include "voice_over/VoiceOverItem.h"

namespace engine {
// Forward declarations are enough here because the header holds these types only through pointers
// and references; the source file includes the full definitions.
class AudioClip;
class AudioSource;
}  // namespace engine

namespace engine::ui {
class Button;
class DropdownField;
class Label;
class TextField;
}  // namespace engine::ui

namespace velmora {

// The voice-over tool's screen: language, category, group, status and item
// choices, the selected item's texts, the editable text, voice and model,
// playback and review buttons. It raises one event per user action, is
// filled by the presenter, and plays clips on an audio source of its own.
// While busy every control but the back button and the text fields is
// disabled; generate also needs the service to be ready.
class VoiceOverToolView : public ScreenView {
 public:
  // These strings must match the element names in the UI layout. A name that matches nothing
  // leaves its pointer null, and that control is then skipped without a log message.
  struct Names {
    static constexpr std::string_view Language = "vo-language";
    static constexpr std::string_view Category = "vo-category";
    static constexpr std::string_view Group = "vo-group";
    static constexpr std::string_view Status = "vo-status";
    static constexpr std::string_view Item = "vo-item";
    static constexpr std::string_view Title = "vo-title";
    static constexpr std::string_view Key = "vo-key";
    static constexpr std::string_view Message = "vo-message";
    static constexpr std::string_view Service = "vo-service";
    static constexpr std::string_view Position = "vo-position";
    static constexpr std::string_view Summary = "vo-summary";
    static constexpr std::string_view Source = "vo-source";
    static constexpr std::string_view Text = "vo-text";
    static constexpr std::string_view Voice = "vo-voice";
    static constexpr std::string_view Model = "vo-model";
    static constexpr std::string_view Panel = "vo-item-panel";
    static constexpr std::string_view Back = "vo-back";
    static constexpr std::string_view Previous = "vo-previous";
    static constexpr std::string_view Next = "vo-next";
    static constexpr std::string_view Play = "vo-play";
    static constexpr std::string_view Pause = "vo-pause";
    static constexpr std::string_view Stop = "vo-stop";
    static constexpr std::string_view InsertPause = "vo-insert-pause";
    static constexpr std::string_view Generate = "vo-generate";
    static constexpr std::string_view Reset = "vo-reset";
    static constexpr std::string_view Approve = "vo-approve";
    static constexpr std::string_view Reject = "vo-reject";
    static constexpr std::string_view Export = "vo-export";
  };
  // The code only adds or removes this class on the item panel; how it looks is up to the style
  // sheet.
  static constexpr std::string_view kHiddenClass = "vo-hidden";
  // The spaces belong to the mark: the check for a doubled pause compares all five characters.
  // They are ASCII, so the mark is equally long in UTF-8 and UTF-16.
  static constexpr std::string_view kPauseMark = " ... ";
  // Without an item the position says nothing.
  static constexpr std::string_view kNoPosition = "";

  // Carries the dropdown's string value, while the four events below carry the index into the
  // labels last set.
  engine::Event<std::string> LanguageSelected;
  engine::Event<int> CategorySelected;
  engine::Event<int> GroupSelected;
  engine::Event<int> StatusFilterSelected;
  engine::Event<int> ItemSelected;
  // These carry no data. A listener that needs the edited text, voice or model reads it through
  // TextValue, VoiceValue and ModelValue.
  engine::Event<> BackClicked, PreviousClicked, NextClicked, PlayClicked, PauseClicked, StopClicked,
      InsertPauseClicked, GenerateClicked, ResetClicked, ApproveClicked, RejectClicked, ExportClicked;

  void OnEnable() override;
  void OnDisable() override;
  void LocalizeViewRoot() override;

  void SetLanguageChoices(std::string_view code);
  void SetCategoryChoices(const std::vector<std::string>& labels, int index);
  void SetGroupChoices(const std::vector<std::string>& labels, int index);
  void SetStatusChoices(const std::vector<std::string>& labels, int index);
  void SetItemChoices(const std::vector<std::string>& labels, int index);
  // A null item shows the empty state. The index counts from zero, and count is the total shown
  // beside it.
  void ShowItem(const VoiceOverItem* item, int index, int count);
  std::string StatusText(std::string_view status) const;
  void SetSummary(std::string_view text);
  void SetMessage(std::string_view text);
  void SetServiceState(std::string_view text, bool ready);
  void SetDefaults(std::string_view voice, std::string_view model);
  void SetBusy(bool busy);

  // These three return what the fields hold now, untrimmed, and an empty string if the field is
  // absent.
  std::string TextValue() const;
  std::string VoiceValue() const;
  std::string ModelValue() const;

  void PlayClip(std::shared_ptr<engine::AudioClip> clip);
  void TogglePause();
  void StopPlayback();
  void InsertPauseMark();

  // The localized text of a key of the tool's table, else the fallback.
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;

  // Creates the source if needed, hence not const; the result may still be null.
  const std::shared_ptr<engine::AudioSource>& AudioSource();
  bool IsBusy() const { return busy_; }
  std::string MessageText() const;

 private:
  std::string VoiceFor(const VoiceOverItem& item) const;
  void LookUpElements();
  void Register();
  void Unregister();
  void FillChoice(engine::ui::DropdownField* field, const std::vector<std::string>& labels, int index);
  void ApplyEnabled();

  // Null until AudioSource() has first found or added a component.
  std::shared_ptr<engine::AudioSource> audio_;
  std::shared_ptr<engine::ui::DropdownField> language_, category_, group_, status_, item_;
  std::shared_ptr<engine::ui::Label> title_, key_, message_, service_, position_, summary_, source_;
  std::shared_ptr<engine::ui::TextField> text_, voice_, model_;
  std::shared_ptr<engine::ui::VisualElement> panel_;
  std::shared_ptr<engine::ui::Button> back_, previous_, next_, play_, pause_, stop_, insertPause_, generate_, reset_,
      approve_, reject_, export_;
  // Shares ownership of the element, so it is still there to be unregistered from even if the
  // layout has dropped it.
  struct Callback {
    std::shared_ptr<engine::ui::VisualElement> element;
    engine::ui::CallbackId id;
  };
  struct Click {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Callback> callbacks_;
  std::vector<Click> clicks_;
  // Pairs Register with Unregister, so repeated calls of either have no effect.
  bool registered_ = false;
  // True only while a setter replaces a dropdown's choices; change callbacks raise nothing in that
  // time.
  bool filling_ = false;
  bool busy_ = false;
  // Starts true, so generate is available until SetServiceState says otherwise.
  bool serviceReady_ = true;
  std::string defaultVoice_;
  // Empty until SetDefaults runs, and not blank after it as long as the client's own default
  // isn't.
  std::string defaultModel_;
};

}  // namespace velmora

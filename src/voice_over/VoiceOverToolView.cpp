/*
 * Connects the tool's named UI elements to the view's events and writes the state handed to it
 * back into those elements. Enabling looks the elements up, registers callbacks and applies the
 * enabled state; disabling stops the sound and removes the callbacks. User input leaves as events,
 * while the setters fill fields with the filling_ flag raised or through calls that don't notify,
 * so filling a choice doesn't come back as a user's selection. Two flags, busy_ and serviceReady_,
 * decide which controls are enabled. Elements absent from the layout stay null and are skipped.
 */
#include "voice_over/VoiceOverToolView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "ui/localization/LocalizationNames.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverTexts.h"

namespace velmora {

namespace {

// Captions of the layout's labels and buttons, by element name.
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    {"vo-caption-title", "vo.title"},       {"vo-caption-source", "vo.source"},
    {"vo-caption-text", "vo.text"},         {"vo-caption-voice", "vo.voice"},
    {"vo-caption-model", "vo.model"},       {VoiceOverToolView::Names::Back, "vo.back"},
    {VoiceOverToolView::Names::Previous, "vo.previous"}, {VoiceOverToolView::Names::Next, "vo.next"},
    {VoiceOverToolView::Names::Play, "vo.play"},         {VoiceOverToolView::Names::Pause, "vo.pause"},
    {VoiceOverToolView::Names::Stop, "vo.stop"},         {VoiceOverToolView::Names::InsertPause, "vo.insert_pause"},
    {VoiceOverToolView::Names::Generate, "vo.generate"}, {VoiceOverToolView::Names::Reset, "vo.reset"},
    {VoiceOverToolView::Names::Approve, "vo.approve"},   {VoiceOverToolView::Names::Reject, "vo.reject"},
    {VoiceOverToolView::Names::Export, "vo.export"},
};

// A field that the layout lacks reads as an empty string, so callers can't tell it from a field
// left empty.
std::string FieldValue(const std::shared_ptr<engine::ui::TextField>& field) { return field ? field->Text() : ""; }

}  // namespace

// The order matters: Register hooks only the pointers that LookUpElements has found, and
// ApplyEnabled comes last so that a busy or service state set earlier also reaches the elements
// just looked up.
void VoiceOverToolView::OnEnable() {
  ScreenView::OnEnable();
  AudioSource();
  LookUpElements();
  Register();
  ApplyEnabled();
}

// Undoes OnEnable in reverse: the sound stops and the callbacks go before the base class disables
// the screen. The element pointers and the audio source are kept.
void VoiceOverToolView::OnDisable() {
  StopPlayback();
  Unregister();
  ScreenView::OnDisable();
}

// Finds or creates the source on first use and caches it; later calls return the cached one. The
// result is a reference to audio_ itself and is null while the view has no game object, so callers
// must check it.
const std::shared_ptr<engine::AudioSource>& VoiceOverToolView::AudioSource() {
  if (audio_) return audio_;
  auto object = GetGameObject();
  if (!object) return audio_;
  audio_ = object->GetComponent<engine::AudioSource>();
  if (!audio_) audio_ = object->AddComponent<engine::AudioSource>();
  // Applies to a source that was already on the object as well as to a new one: sound starts only
  // through PlayClip.
  audio_->SetPlayOnAwake(false);
  return audio_;
}

void VoiceOverToolView::LookUpElements() {
  // Without a root the method leaves the pointers untouched, null on a first enable. Register then
  // hooks nothing and the setters skip their fields, so the screen stays inert instead of failing.
  auto root = DocumentRoot();
  if (!root) {
    if (Logger()) Logger()->Error("The voice-over tool has no UI document; it shows nothing.");
    return;
  }
  language_ = root->Q<engine::ui::DropdownField>(Names::Language);
  category_ = root->Q<engine::ui::DropdownField>(Names::Category);
  group_ = root->Q<engine::ui::DropdownField>(Names::Group);
  status_ = root->Q<engine::ui::DropdownField>(Names::Status);
  item_ = root->Q<engine::ui::DropdownField>(Names::Item);
  title_ = root->Q<engine::ui::Label>(Names::Title);
  key_ = root->Q<engine::ui::Label>(Names::Key);
  message_ = root->Q<engine::ui::Label>(Names::Message);
  service_ = root->Q<engine::ui::Label>(Names::Service);
  position_ = root->Q<engine::ui::Label>(Names::Position);
  summary_ = root->Q<engine::ui::Label>(Names::Summary);
  source_ = root->Q<engine::ui::Label>(Names::Source);
  text_ = root->Q<engine::ui::TextField>(Names::Text);
  voice_ = root->Q<engine::ui::TextField>(Names::Voice);
  model_ = root->Q<engine::ui::TextField>(Names::Model);
  panel_ = root->Q(Names::Panel);
  back_ = root->Q<engine::ui::Button>(Names::Back);
  previous_ = root->Q<engine::ui::Button>(Names::Previous);
  next_ = root->Q<engine::ui::Button>(Names::Next);
  play_ = root->Q<engine::ui::Button>(Names::Play);
  pause_ = root->Q<engine::ui::Button>(Names::Pause);
  stop_ = root->Q<engine::ui::Button>(Names::Stop);
  insertPause_ = root->Q<engine::ui::Button>(Names::InsertPause);
  generate_ = root->Q<engine::ui::Button>(Names::Generate);
  reset_ = root->Q<engine::ui::Button>(Names::Reset);
  approve_ = root->Q<engine::ui::Button>(Names::Approve);
  reject_ = root->Q<engine::ui::Button>(Names::Reject);
  export_ = root->Q<engine::ui::Button>(Names::Export);
}

void VoiceOverToolView::Register() {
  // A second call without Unregister in between does nothing; otherwise each user action would
  // raise its event twice.
  if (registered_) return;
  registered_ = true;
  auto choice = [this](const std::shared_ptr<engine::ui::DropdownField>& field, std::function<void()> raise) {
    if (!field) return;
    // Skips the event while a setter is filling a dropdown. The check runs when the change
    // arrives, not at registration, so one registration serves both the user's changes and the
    // view's own.
    auto id = field->RegisterCallback<engine::ui::ChangeEvent<std::string>>(
        [this, raise = std::move(raise)](engine::ui::ChangeEvent<std::string>&) {
          if (!filling_) raise();
        });
    // The element is stored with its id, so Unregister removes the callback from the very element
    // it was added to, even if the member pointer has been looked up again since.
    callbacks_.push_back({field, id});
  };
  choice(language_, [this] { LanguageSelected.Invoke(language_->Value()); });
  choice(category_, [this] { CategorySelected.Invoke(category_->Index()); });
  choice(group_, [this] { GroupSelected.Invoke(group_->Index()); });
  choice(status_, [this] { StatusFilterSelected.Invoke(status_->Index()); });
  choice(item_, [this] { ItemSelected.Invoke(item_ ? item_->Index() : -1); });
  // The lambda holds a reference to an event that is a member of this view, so it is valid only as
  // long as the view is. Unregister drops it when the view is disabled.
  auto click = [this](const std::shared_ptr<engine::ui::Button>& button, engine::Event<>& event) {
    if (button) clicks_.push_back({button, button->Clicked().Add([&event] { event.Invoke(); })});
  };
  click(back_, BackClicked);
  click(previous_, PreviousClicked);
  click(next_, NextClicked);
  click(play_, PlayClicked);
  click(pause_, PauseClicked);
  click(stop_, StopClicked);
  click(insertPause_, InsertPauseClicked);
  click(generate_, GenerateClicked);
  click(reset_, ResetClicked);
  click(approve_, ApproveClicked);
  click(reject_, RejectClicked);
  click(export_, ExportClicked);
}

// Both lists are cleared after removal, so the next Register starts from empty ones and no id or
// token is removed twice.
void VoiceOverToolView::Unregister() {
  if (!registered_) return;
  for (auto& callback : callbacks_) callback.element->UnregisterCallback(callback.id);
  for (auto& click : clicks_) click.button->Clicked().Remove(click.token);
  callbacks_.clear();
  clicks_.clear();
  registered_ = false;
}

void VoiceOverToolView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  auto root = DocumentRoot();
  if (!root) return;
  // Looks elements up afresh by name instead of using the member pointers, so it does not depend
  // on LookUpElements having run. A caption without a translation keeps the text it currently
  // shows.
  for (auto [name, key] : kCaptions) {
    auto element = root->Q<engine::ui::TextElement>(name);
    if (element) element->SetText(LocalizeOr(key, element->Text()));
  }
}

std::string VoiceOverToolView::LocalizeOr(std::string_view key, std::string_view fallback) const {
  auto* localization = Localization();
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, VoiceOverTexts::kTable);
  // A result equal to the key counts as untranslated, so a raw key such as "vo.play" never reaches
  // the screen from here; the fallback is shown instead.
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

// Replaces a dropdown's choices and selects one without raising its event. The index is forced
// into range: with three labels 7 selects 2, and -1 selects 0.
void VoiceOverToolView::FillChoice(engine::ui::DropdownField* field, const std::vector<std::string>& labels,
                                   int index) {
  if (!field) return;
  filling_ = true;
  field->SetChoices(labels);
  // The empty case needs its own branch: with no labels the upper bound would be -1, below the
  // lower bound 0, and std::clamp is undefined for such a range.
  if (labels.empty()) {
    field->SetValueWithoutNotify("");
  } else {
    field->SetIndexWithoutNotify(std::clamp(index, 0, static_cast<int>(labels.size()) - 1));
  }
  filling_ = false;
}

// A blank code selects Russian. Any other code is set as it stands, without a check against the
// two choices.
void VoiceOverToolView::SetLanguageChoices(std::string_view code) {
  if (!language_) return;
  filling_ = true;
  language_->SetChoices({std::string(LocalizationNames::Russian), std::string(LocalizationNames::English)});
  language_->SetValueWithoutNotify(engine::text::IsBlank(code) ? std::string(LocalizationNames::Russian)
                                                               : std::string(code));
  filling_ = false;
}

void VoiceOverToolView::SetCategoryChoices(const std::vector<std::string>& labels, int index) {
  FillChoice(category_.get(), labels, index);
}
void VoiceOverToolView::SetGroupChoices(const std::vector<std::string>& labels, int index) {
  FillChoice(group_.get(), labels, index);
}
void VoiceOverToolView::SetStatusChoices(const std::vector<std::string>& labels, int index) {
  FillChoice(status_.get(), labels, index);
}
void VoiceOverToolView::SetItemChoices(const std::vector<std::string>& labels, int index) {
  FillChoice(item_.get(), labels, index);
  // An empty list shows no field at all, not a lone arrow.
  if (item_) item_->Style().display = labels.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string VoiceOverToolView::StatusText(std::string_view status) const {
  if (status == VoiceOverStatus::Approved) return LocalizeOr("vo.status.approved", "Approved");
  if (status == VoiceOverStatus::Rejected) return LocalizeOr("vo.status.rejected", "Rejected");
  if (status == VoiceOverStatus::Pending) return LocalizeOr("vo.status.pending", "Waiting for review");
  // Every status other than the three above, an empty one included, reads as not generated.
  return LocalizeOr("vo.status.missing", "Not generated yet");
}

// Shows one item, or the empty state when item is null. The pointer is used only during the call.
// In the empty state only the message and position are rewritten; the other fields keep the last
// item's values behind the hidden class.
void VoiceOverToolView::ShowItem(const VoiceOverItem* item, int index, int count) {
  if (panel_) {
    if (item) {
      panel_->RemoveFromClassList(kHiddenClass);
    } else {
      panel_->AddToClassList(kHiddenClass);
    }
  }
  if (!item) {
    SetMessage(LocalizeOr("vo.no_item", "No item to voice with these filters."));
    if (position_) position_->SetText(std::string(kNoPosition));
    return;
  }
  if (title_) title_->SetText(item->Title);
  if (key_) key_->SetText(item->Key);
  SetMessage(StatusText(item->Status));
  // The index counts from zero and is shown from one: index 0 of 12 reads "1 / 12".
  if (position_) position_->SetText(std::to_string(index + 1) + " / " + std::to_string(count));
  if (source_) source_->SetText(item->SourceText);
  // An item with no spoken text yet starts from its source text, so TextValue returns the source
  // text until the user edits it. The field is set without notifying, since this is not an edit.
  if (text_) text_->SetValueWithoutNotify(engine::text::IsBlank(item->SpokenText) ? item->SourceText : item->SpokenText);
  if (voice_) voice_->SetValueWithoutNotify(VoiceFor(*item));
  if (model_) model_->SetValueWithoutNotify(engine::text::IsBlank(item->ModelId) ? defaultModel_ : item->ModelId);
}

void VoiceOverToolView::SetSummary(std::string_view text) {
  if (summary_) summary_->SetText(std::string(text));
}

void VoiceOverToolView::SetMessage(std::string_view text) {
  if (message_) message_->SetText(std::string(text));
}

std::string VoiceOverToolView::MessageText() const { return message_ ? message_->Text() : ""; }

// The flag is stored before ApplyEnabled reads it; the generate button changes at once, unless the
// view is busy, when it stays disabled.
void VoiceOverToolView::SetServiceState(std::string_view text, bool ready) {
  serviceReady_ = ready;
  if (service_) service_->SetText(std::string(text));
  ApplyEnabled();
}

// An item keeps the voice it was generated with; a new one is spoken in its
// own language (the speech service names its voices by language), and only an
// item without a language takes the service's default voice.
std::string VoiceOverToolView::VoiceFor(const VoiceOverItem& item) const {
  if (!engine::text::IsBlank(item.VoiceId)) return item.VoiceId;
  if (!engine::text::IsBlank(item.Language)) return engine::text::Trim(item.Language);
  return defaultVoice_;
}

// Used by the next ShowItem; fields already on screen are not refilled. The model falls back to
// the client's default when blank, while the voice may stay empty.
void VoiceOverToolView::SetDefaults(std::string_view voice, std::string_view model) {
  defaultVoice_ = engine::text::Trim(voice);
  defaultModel_ = engine::text::Trim(model);
  if (defaultModel_.empty()) defaultModel_ = std::string(TextToSpeechClient::kDefaultModelId);
}

void VoiceOverToolView::SetBusy(bool busy) {
  busy_ = busy;
  ApplyEnabled();
}

// Derives every control's state from the two flags, so the order in which busy and service state
// change does not matter. With busy_ false and serviceReady_ false, all are enabled but generate.
void VoiceOverToolView::ApplyEnabled() {
  for (auto* field : {language_.get(), category_.get(), group_.get(), status_.get(), item_.get()}) {
    if (field) field->SetEnabled(!busy_);
  }
  for (auto* button : {previous_.get(), next_.get(), play_.get(), pause_.get(), stop_.get(), insertPause_.get(),
                       reset_.get(), approve_.get(), reject_.get(), export_.get()}) {
    if (button) button->SetEnabled(!busy_);
  }
  if (generate_) generate_->SetEnabled(!busy_ && serviceReady_);
  // Stays enabled even while busy, so the user can always ask to leave.
  if (back_) back_->SetEnabled(true);
}

std::string VoiceOverToolView::TextValue() const { return FieldValue(text_); }
std::string VoiceOverToolView::VoiceValue() const { return FieldValue(voice_); }
std::string VoiceOverToolView::ModelValue() const { return FieldValue(model_); }

void VoiceOverToolView::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
  // A missing clip only changes the message; a clip that is already playing is not stopped.
  if (!clip) {
    SetMessage(LocalizeOr("vo.audio_not_found", "No audio was found for this item."));
    return;
  }
  auto& source = AudioSource();
  if (!source) return;
  source->SetClip(std::move(clip));
  source->Play();
}

void VoiceOverToolView::TogglePause() {
  // Reads audio_ directly rather than through AudioSource(), so a pause before anything was played
  // does not create a source.
  if (!audio_ || !audio_->Clip()) return;
  if (audio_->IsPlaying()) {
    audio_->Pause();
  } else {
    audio_->UnPause();
  }
}

void VoiceOverToolView::StopPlayback() {
  // The clip stays assigned to the source; only playback ends.
  if (audio_) audio_->Stop();
}

// Inserts the pause mark at the caret, unless the same mark already ends there, and leaves the
// caret behind it.
void VoiceOverToolView::InsertPauseMark() {
  if (!text_) return;
  std::string text = text_->Text();
  // The caret is a UTF-16 index; the text is UTF-8.
  const int length = static_cast<int>(engine::text::Utf16Length(text));
  // The larger of the two indices is the right end of a selection, whichever way it was dragged,
  // so the mark goes after the selected text and replaces none of it. Clamping covers an index
  // that lies outside the current text.
  const int position = std::clamp(std::max(text_->CursorIndex(), text_->SelectIndex()), 0, length);
  // Converts the caret to a byte offset. For a text of six Cyrillic letters a caret at 6 becomes
  // offset 12, as each takes one UTF-16 unit but two UTF-8 bytes; inserting at 6 would land after
  // the third letter.
  const auto at = engine::text::Utf8OffsetFromUtf16Index(text, static_cast<std::size_t>(position));
  // The whole mark just before the caret counts as a doubled pause.
  if (at >= kPauseMark.size() && std::string_view(text).substr(at - kPauseMark.size(), kPauseMark.size()) == kPauseMark) {
    // The size test in the condition also keeps the unsigned subtraction from wrapping: at offset
    // 3 a five-byte mark cannot fit before the caret, so the comparison is not made.
    return;
  }
  text.insert(at, kPauseMark);
  text_->SetValue(text);
  text_->Focus();
  // Counted in UTF-16 units again, as the field expects: position 6 plus a mark of 5 gives 11.
  // With the caret there, an immediate second press finds the mark before it and adds nothing.
  const int caret = position + static_cast<int>(engine::text::Utf16Length(kPauseMark));
  text_->SelectRange(caret, caret);
}

}  // namespace velmora

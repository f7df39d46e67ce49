/*
 * Finds the settings controls in the document, wires them to handlers and paints them from the
 * view's own fields. Enabling drops old registrations, looks the elements up again, then binds and
 * paints; disabling takes the handlers off. When the user picks a language or theme, flips a
 * switch or moves the slider, the field changes first, the control is repainted and then the event
 * is raised. The public setters stop after the repaint, so the presenter can fill the view without
 * setting off its own handlers. Controls absent from the document are skipped.
 */
#include "settings_tools/settings/SettingsScreenView.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "settings_tools/ElementDisplay.h"
#include "settings_tools/SettingsToolsTexts.h"
#include "settings_tools/settings/CameraSpeedTrack.h"
#include "settings_tools/settings/SettingsLanguages.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

void SettingsScreenView::LookUpElements() {
  auto root = DocumentRoot();
  root_ = root;
  // Everything is cleared first, so that a missing document leaves null pointers and not elements
  // of an earlier one.
  back_ = languageRow_ = light_ = dark_ = nullptr;
  languageName_ = nullptr;
  track_ = fill_ = languagePanel_ = nullptr;
  switchElements_ = {};
  languageButtons_ = {};
  captions_ = {};
  if (!root) {
    engine::Debug::LogError("The settings screen has no UI document; its controls cannot be shown.");
    return;
  }
  back_ = root->Q<Button>(Names::Back);
  languageRow_ = root->Q<Button>(Names::LanguageRow);
  languageName_ = languageRow_ ? languageRow_->Q<Label>({}, Names::LanguageNameClass) : nullptr;
  light_ = root->Q<Button>({}, Names::LightClass);
  dark_ = root->Q<Button>({}, Names::DarkClass);
  // The order has to follow SwitchIndex: third at 0, isolation at 1, highlight at 2.
  switchElements_ = {root->Q<Button>(Names::ThirdSwitch), root->Q<Button>(Names::IsolationSwitch),
                     root->Q<Button>(Names::HighlightSwitch)};
  track_ = root->Q(Names::SpeedTrack);
  fill_ = root->Q(Names::SpeedFill);
  languagePanel_ = root->Q(Names::LanguagePanel);
  for (std::size_t i = 0; i < languageButtons_.size(); ++i) {
    // Buttons are named by number, "settings-language-0" to "settings-language-4", and the number
    // is the index into SettingsLanguages.
    languageButtons_[i] = root->Q<Button>(std::string(Names::LanguageButtonPrefix) + std::to_string(i));
  }
  for (std::size_t i = 0; i < captions_.size(); ++i) captions_[i] = root->Q<Label>(Names::Captions[i]);
}

// Keeps the button together with its token, so Unregister can remove the handler even after the
// member pointers have changed. A null button is ignored, which spares the callers a test.
void SettingsScreenView::Bind(const std::shared_ptr<Button>& button, std::function<void()> action) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void SettingsScreenView::OnEnable() {
  ScreenView::OnEnable();
  // Has to run before the lookup: the track callbacks must come off the element that track_ still
  // points to. It also keeps a repeated enable from binding a handler twice.
  Unregister();
  LookUpElements();
  ApplyCaptions();
  if (Localization()) languageToken_ = Localization()->LanguageChanged().Add([this] { ApplyCaptions(); });
  if (Theme()) {
    theme_ = ThemeController::NormalizeTheme(Theme()->CurrentTheme());
    // A theme changed elsewhere arrives here. It restyles the root and the two theme buttons
    // without raising ThemeChosen.
    themeToken_ = Theme()->AddThemeChanged([this](int code) {
      ThemeController::ApplyThemeClass(code, root_.get());
      theme_ = ThemeController::NormalizeTheme(code);
      ShowTheme();
    });
  }
  Bind(back_, [this] {
    if (Analytics()) Analytics()->ReportUiAction(BackAction);
    BackRequested.Invoke();
  });
  // The row opens and closes the list; no event is raised until a language is picked.
  Bind(languageRow_, [this] { ElementDisplay::Show(languagePanel_.get(), !LanguagePanelShown()); });
  // Code 3 is the light theme and 2 the dark one, the same values ShowTheme tests for.
  Bind(light_, [this] { ChooseTheme(3); });
  Bind(dark_, [this] { ChooseTheme(2); });
  for (int i = 0; i < 3; ++i) Bind(switchElements_[static_cast<std::size_t>(i)], [this, i] { FlipSwitch(i); });
  if (track_) {
    track_->RegisterCallback(this, &SettingsScreenView::OnTrackDown);
    track_->RegisterCallback(this, &SettingsScreenView::OnTrackMove);
    track_->RegisterCallback(this, &SettingsScreenView::OnTrackUp);
    track_->RegisterCallback(this, &SettingsScreenView::OnTrackGeometry);
    trackRegistered_ = true;
  }
  // Binds the language buttons as well, so it relies on the bindings having been emptied above.
  BuildLanguageList();
  ShowState();
}

void SettingsScreenView::OnDisable() {
  Unregister();
  // A drag cut off by disabling would otherwise go on with the first pointer move after the next
  // enable.
  dragging_ = false;
  ScreenView::OnDisable();
}

// Can be called repeatedly: the list, the tokens and the track flag are all reset, so a second
// call finds nothing to remove.
void SettingsScreenView::Unregister() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (Localization() && languageToken_) Localization()->LanguageChanged().Remove(languageToken_);
  languageToken_ = {};
  if (Theme() && themeToken_) Theme()->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
  if (track_ && trackRegistered_) {
    track_->UnregisterCallback(this, &SettingsScreenView::OnTrackDown);
    track_->UnregisterCallback(this, &SettingsScreenView::OnTrackMove);
    track_->UnregisterCallback(this, &SettingsScreenView::OnTrackUp);
    track_->UnregisterCallback(this, &SettingsScreenView::OnTrackGeometry);
  }
  trackRegistered_ = false;
}

void SettingsScreenView::ShowScreenView() {
  ScreenView::ShowScreenView();
  ShowLanguageName();
  ShowSelectedLanguageButton();
  ShowState();
}

void SettingsScreenView::ApplyCaptions() {
  SettingsToolsTexts texts(LocalizationPtr());
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    if (!captions_[i]) continue;
    // A caption without a translation keeps the document's text.
    std::string text = texts.LocalizeOr(Names::CaptionKeys[i], {});
    if (!text.empty()) captions_[i]->SetText(std::move(text));
  }
  LocalizeViewRoot();
  // The language's name is translated too, so it is refreshed along with the captions whenever the
  // language changes.
  ShowLanguageName();
}

void SettingsScreenView::ShowLanguageName() {
  // An index out of range leaves the label with its previous text.
  if (!languageName_ || !SettingsLanguages::IsIndex(languageIndex_)) return;
  const auto i = static_cast<std::size_t>(languageIndex_);
  languageName_->SetText(SettingsToolsTexts(LocalizationPtr()).LocalizeOr(SettingsLanguages::NameKeys[i],
                                                                          SettingsLanguages::BuiltInNames[i]));
}

void SettingsScreenView::ShowSelectedLanguageButton() {
  for (std::size_t i = 0; i < languageButtons_.size(); ++i) {
    if (languageButtons_[i]) {
      // Exactly one button matches a valid index; an index out of range leaves them all
      // unselected.
      languageButtons_[i]->EnableInClassList(Classes::LanguageSelected, static_cast<int>(i) == languageIndex_);
    }
  }
}

// Starts with the panel closed and shows a button just for languages the engine has a locale for.
// Case is ignored, so "DE" matches "de", but "de-DE" does not. Hidden buttons are bound as well,
// which keeps the loop simple.
void SettingsScreenView::BuildLanguageList() {
  ElementDisplay::Show(languagePanel_.get(), false);
  const auto locales = engine::localization::LocalizationSettings::AvailableLocales();
  for (std::size_t i = 0; i < languageButtons_.size(); ++i) {
    const auto& button = languageButtons_[i];
    if (!button) continue;
    bool available = false;
    for (const auto& locale : locales) {
      if (locale && engine::text::EqualsIgnoreCase(locale->Code(), SettingsLanguages::Codes[i])) available = true;
    }
    ElementDisplay::Show(button.get(), available);
    Bind(button, [this, i] { ChooseLanguage(static_cast<int>(i)); });
  }
  ShowSelectedLanguageButton();
  ShowLanguageName();
}

bool SettingsScreenView::LanguagePanelShown() const { return ElementDisplay::IsShown(languagePanel_.get()); }

// The name, the panel and the selection are settled before the event goes out, so a handler sees
// the finished state. Picking the current language raises the event as well; the presenter drops
// the repeat.
void SettingsScreenView::ChooseLanguage(int index) {
  languageIndex_ = index;
  ShowLanguageName();
  ElementDisplay::Show(languagePanel_.get(), false);
  ShowSelectedLanguageButton();
  if (Analytics() && SettingsLanguages::IsIndex(index)) {
    Analytics()->ReportUiAction(std::string(LanguageActionPrefix) +
                                std::string(SettingsLanguages::Codes[static_cast<std::size_t>(index)]));
  }
  LanguageChosen.Invoke(index);
}

void SettingsScreenView::SetLanguageIndex(int index) {
  languageIndex_ = index;
  ShowLanguageName();
  ShowSelectedLanguageButton();
}

// Each button gets one of two opposite classes. A code other than 2 or 3 would mark both as
// unselected.
void SettingsScreenView::ShowTheme() {
  const int code = ThemeController::NormalizeTheme(theme_);
  if (light_) {
    light_->EnableInClassList(Classes::Selected, code == 3);
    light_->EnableInClassList(Classes::Unselected, code != 3);
  }
  if (dark_) {
    dark_->EnableInClassList(Classes::Selected, code == 2);
    dark_->EnableInClassList(Classes::Unselected, code != 2);
  }
}

void SettingsScreenView::SetThemeCode(int code) {
  theme_ = ThemeController::NormalizeTheme(code);
  ShowTheme();
}

void SettingsScreenView::ChooseTheme(int code) {
  SetThemeCode(code);
  if (Analytics()) Analytics()->ReportUiAction(std::string(ThemeActionPrefix) + std::to_string(code));
  ThemeChosen.Invoke(code);
}

// The element and its knob carry separate on and off classes, and both pairs are switched
// together. A switch without a knob still gets its own.
void SettingsScreenView::ShowSwitch(int index) {
  const auto i = static_cast<std::size_t>(index);
  const auto& element = switchElements_[i];
  if (!element) return;
  const bool on = switches_[i];
  element->EnableInClassList(Classes::On, on);
  element->EnableInClassList(Classes::Off, !on);
  if (auto knob = element->Q({}, Names::KnobClass)) {
    knob->EnableInClassList(Classes::KnobOn, on);
    knob->EnableInClassList(Classes::KnobOff, !on);
  }
}

void SettingsScreenView::FlipSwitch(int index) {
  const auto i = static_cast<std::size_t>(index);
  // Flipped before reporting, so analytics and the event carry the new value: a switch that was
  // off sends true.
  switches_[i] = !switches_[i];
  ShowSwitch(index);
  if (Analytics()) Analytics()->ReportToggle(SwitchNames[i], switches_[i]);
  switch (index) {
    case Third: ThirdSwitchChanged.Invoke(switches_[i]); break;
    case Isolation: IsolationFocusChanged.Invoke(switches_[i]); break;
    case Highlight: SelectionHighlightChanged.Invoke(switches_[i]); break;
    default: break;
  }
}

void SettingsScreenView::SetIsolationFocus(bool on) {
  switches_[Isolation] = on;
  ShowSwitch(Isolation);
}

void SettingsScreenView::SetSelectionHighlight(bool on) {
  switches_[Highlight] = on;
  ShowSwitch(Highlight);
}

void SettingsScreenView::SetCameraSpeed(float speed) {
  speed_ = CameraSpeedTrack::Clamp(speed);
  DrawSpeed();
}

void SettingsScreenView::DrawSpeed() {
  if (!track_ || !fill_) return;
  // Before layout there is no usable width, and the fill is left as it is until OnTrackGeometry
  // draws it. On a 220 px track, speed 1.2 is half the range and fills 100 px.
  if (auto width = CameraSpeedTrack::FillWidth(track_->ResolvedWidth(), speed_)) {
    fill_->Style().width = engine::ui::Length::Pixels(*width);
  }
}

void SettingsScreenView::ShowState() {
  ShowTheme();
  for (int i = 0; i < 3; ++i) ShowSwitch(i);
  DrawSpeed();
}

void SettingsScreenView::SetSpeedFromPointer(float x) {
  // Without a track the width counts as 0, which SpeedAt treats as one usable pixel: x up to 10
  // gives 0.4 and x from 11 gives 2.0.
  speed_ = CameraSpeedTrack::SpeedAt(x, track_ ? track_->ResolvedWidth() : 0.0f);
  DrawSpeed();
  CameraSpeedChanged.Invoke(speed_);
}

// A press sets the speed at once, without waiting for a move. The position is converted to the
// track's own coordinates, which SpeedAt expects.
void SettingsScreenView::OnTrackDown(engine::ui::PointerDownEvent& event) {
  if (!track_) return;
  dragging_ = true;
  dragPointer_ = event.PointerId();
  // Capture keeps the moves and the release coming when the pointer leaves the track during a
  // drag. It is requested just when the track belongs to a panel.
  if (track_->GetPanel()) track_->CapturePointer(dragPointer_);
  SetSpeedFromPointer(track_->WorldToLocal(event.Position()).x);
  event.StopPropagation();
}

void SettingsScreenView::OnTrackMove(engine::ui::PointerMoveEvent& event) {
  // Moves without a press, such as hovering, do not change the speed.
  if (!dragging_ || !track_) return;
  SetSpeedFromPointer(track_->WorldToLocal(event.Position()).x);
  event.StopPropagation();
}

void SettingsScreenView::OnTrackUp(engine::ui::PointerUpEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  // The press may have gone without capture, or it may have been lost since, so it is tested
  // before the release. The pointer id is cleared afterwards because both calls need it.
  if (track_ && track_->HasPointerCapture(dragPointer_)) track_->ReleasePointer(dragPointer_);
  dragPointer_ = -1;
  event.StopPropagation();
}

// The fill is set in pixels, so it has to be worked out again whenever the track's size changes.
void SettingsScreenView::OnTrackGeometry(engine::ui::GeometryChangedEvent&) { DrawSpeed(); }

}  // namespace velmora

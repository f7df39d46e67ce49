/*
 * Shows one notice at a time from stored state. The public show methods put the mode, the caller's
 * title and text and an optional action into fields; Show then activates the object, looks up the
 * elements and has RefreshTexts render them from those fields. Language and theme changes run the
 * same RefreshTexts, so a visible notice is redrawn without its caller. These listeners and the
 * button clicks are attached in OnEnable and detached in OnDisable.
 */
#include "ui/status/StatusPanelView.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

namespace {

// Rows are picked by the numeric value of StatusPanelMode, so their order must follow the enum:
// Error is 2 and takes the third row. kTexts and kGlyphs follow the same order, and a new mode
// needs an entry in all three, because ModeIndex checks the range against kTitles alone.
const std::array<BuiltInText, 4> kTitles = {{
    {"status.no_connection.title", "Нет соединения", "No connection"},
    {"status.message.title", "Сообщение", "Message"},
    {"status.error.title", "Ошибка", "Error"},
    {"status.success.title", "Готово", "Done"},
}};
const std::array<BuiltInText, 4> kTexts = {{
    {"status.no_connection.text", "Проверьте подключение к интернету и попробуйте ещё раз.",
     "Check your internet connection and try again."},
    {"status.message.text", "Готово.", "Done."},
    {"status.error.text", "Что-то пошло не так. Попробуйте ещё раз.", "Something went wrong. Please try again."},
    {"status.success.text", "Готово.", "Done."},
}};
// Drawn in the icon's disc: a warning for no connection and errors, an
// information mark, a tick for a success.
constexpr std::array<std::string_view, 4> kGlyphs = {"!", "i", "!", "✓"};
const BuiltInText kButton{"status.button", "Понятно", "OK"};
// Returned by reference for a mode outside the tables, so it must outlive the call.
const BuiltInText kNone{"", "", ""};

}  // namespace

// An enum class can hold a number that has no enumerator. Success (3) gives 3, while a cast 4
// gives -1, which the lookups below turn into an empty glyph or kNone instead of reading past the
// arrays.
int StatusPanelView::ModeIndex(StatusPanelMode mode) {
  int index = static_cast<int>(mode);
  return index >= 0 && index < static_cast<int>(kTitles.size()) ? index : -1;
}

std::string_view StatusPanelView::IconGlyphFor(StatusPanelMode mode) {
  int index = ModeIndex(mode);
  return index < 0 ? std::string_view() : kGlyphs[static_cast<std::size_t>(index)];
}

const BuiltInText& StatusPanelView::DefaultTitleFor(StatusPanelMode mode) {
  int index = ModeIndex(mode);
  return index < 0 ? kNone : kTitles[index];
}

const BuiltInText& StatusPanelView::DefaultTextFor(StatusPanelMode mode) {
  int index = ModeIndex(mode);
  return index < 0 ? kNone : kTexts[index];
}

const BuiltInText& StatusPanelView::ButtonCaption() { return kButton; }

// Clears what the previous notice left: a remaining action would keep the second button visible
// beside the new texts.
void StatusPanelView::ShowMode(StatusPanelMode mode) {
  mode_ = mode;
  customTitle_.reset();
  customText_.reset();
  action_.reset();
  Show();
}

// Keeps mode_, unlike ShowMode: after an error with a custom title this shows the error's built-in
// title and text, without the second button.
void StatusPanelView::ShowDefaultTexts() {
  customTitle_.reset();
  customText_.reset();
  action_.reset();
  Show();
}

void StatusPanelView::ShowMessage(std::string_view text, std::optional<std::string> title) {
  ShowWithText(StatusPanelMode::Message, text, std::move(title));
}

void StatusPanelView::ShowError(std::string_view text, std::optional<std::string> title,
                                std::optional<StatusAction> action) {
  ShowWithText(StatusPanelMode::Error, text, std::move(title), std::move(action));
}

void StatusPanelView::ShowSuccess(std::string_view text) { ShowWithText(StatusPanelMode::Success, text, std::nullopt); }

// The title may stay unset, since RefreshTexts then picks the mode's own at each redraw. A call
// without an action also removes the one of the notice before.
void StatusPanelView::ShowWithText(StatusPanelMode mode, std::string_view text, std::optional<std::string> title,
                                   std::optional<StatusAction> action) {
  mode_ = mode;
  customTitle_ = std::move(title);
  action_ = std::move(action);
  // A blank text shows the mode's own text in the language of this moment.
  customText_ = engine::text::IsBlank(text) ? DefaultTextFor(mode).Resolve(Localization()) : std::string(text);
  Show();
}

void StatusPanelView::HidePanel() {
  if (auto object = GetGameObject()) object->SetActive(false);
}

// Callers set the fields first, because the redraw reads nothing else. The elements are looked up
// again on each show, before the texts are written to them.
void StatusPanelView::Show() {
  if (auto object = GetGameObject()) object->SetActive(true);
  BindElements();
  RefreshTexts();
}

void StatusPanelView::OnEnable() {
  ScreenView::OnEnable();
  // This listener is identified by object and method, not by a token, so a flag records it. With
  // no localization available the flag stays false and the next enable tries again.
  if (auto* localization = Localization(); localization && !languageBound_) {
    localization->LanguageChanged().Add(this, &StatusPanelView::RefreshTexts);
    languageBound_ = true;
  }
  if (auto* theme = Theme(); theme && !themeToken_) {
    // The passed theme code can be ignored: the controller stores its new theme before raising the
    // event, and the redraw reads it from there.
    themeToken_ = theme->AddThemeChanged([this](int) { RefreshTexts(); });
  }
  BindElements();
  if (button_ && !clickToken_) {
    clickToken_ = button_->Clicked().Add([this] { HidePanel(); });
    // BindElements may replace button_ on a later show, so the button that received the listener
    // is kept for OnDisable to remove it from the same one.
    clickBoundTo_ = button_;
  }
  if (actionButton_ && !actionToken_) {
    actionToken_ = actionButton_->Clicked().Add([this] { RunAction(); });
    actionBoundTo_ = actionButton_;
  }
  RefreshTexts();
}

void StatusPanelView::RunAction() {
  // Taken first: the action may show another notice in this panel.
  auto action = std::move(action_);
  // Moving from an optional leaves it engaged, so without the reset the redraw would still count
  // an action as present.
  action_.reset();
  // Hiding comes before running: the other way round, a notice opened by the action would be
  // closed at once.
  HidePanel();
  if (action && action->run) action->run();
}

void StatusPanelView::OnDisable() {
  if (auto* localization = Localization(); localization && languageBound_) {
    localization->LanguageChanged().Remove(this, &StatusPanelView::RefreshTexts);
    languageBound_ = false;
  }
  if (auto* theme = Theme(); theme && themeToken_) theme->RemoveThemeChanged(themeToken_);
  // Cleared even when no theme controller is found, because OnEnable subscribes only while the
  // token is empty.
  themeToken_ = {};
  if (clickBoundTo_ && clickToken_) clickBoundTo_->Clicked().Remove(clickToken_);
  clickBoundTo_.reset();
  clickToken_ = {};
  if (actionBoundTo_ && actionToken_) actionBoundTo_->Clicked().Remove(actionToken_);
  actionBoundTo_.reset();
  actionToken_ = {};
  ScreenView::OnDisable();
}

void StatusPanelView::Start() { BindElements(); }

// Card and icon are found by class, the rest by name. Without a document root the other pointers
// keep their earlier values, and the code that uses them checks each for null.
void StatusPanelView::BindElements() {
  root_ = DocumentRoot();
  if (!root_) return;
  ThemeController::ApplyThemeClass(Theme(), root_.get());
  card_ = root_->Q(std::string_view{}, CardClass);
  icon_ = root_->Q(std::string_view{}, IconClass);
  title_ = root_->Q<engine::ui::Label>(TitleLabelName);
  text_ = root_->Q<engine::ui::Label>(TextLabelName);
  button_ = root_->Q<engine::ui::Button>(ButtonName);
  actionButton_ = root_->Q<engine::ui::Button>(ActionButtonName);
  glyph_ = root_->Q<engine::ui::Label>(IconGlyphName);
}

void StatusPanelView::ApplyModeClasses() {
  bool error = mode_ == StatusPanelMode::Error;
  if (card_) card_->EnableInClassList(CardErrorClass, error);
  // Each class is switched on or off on every redraw, so going from Error to Success removes the
  // error class as it adds the success one. Message has no class here and turns all three off.
  if (icon_) {
    icon_->EnableInClassList(IconErrorClass, error);
    icon_->EnableInClassList(IconSuccessClass, mode_ == StatusPanelMode::Success);
    icon_->EnableInClassList(IconNoConnectionClass, mode_ == StatusPanelMode::NoConnection);
  }
  if (glyph_) glyph_->SetText(std::string(IconGlyphFor(mode_)));
}

void StatusPanelView::RefreshTexts() {
  if (root_) ThemeController::ApplyThemeClass(Theme(), root_.get());
  ApplyModeClasses();
  auto* localization = Localization();
  // A title or text that is present but blank counts as not given and falls back to the mode's
  // own.
  auto given = [](const std::optional<std::string>& text) { return text && !engine::text::IsBlank(*text); };
  if (title_) title_->SetText(given(customTitle_) ? *customTitle_ : DefaultTitleFor(mode_).Resolve(localization));
  if (text_) text_->SetText(given(customText_) ? *customText_ : DefaultTextFor(mode_).Resolve(localization));
  if (button_) button_->SetText(ButtonCaption().Resolve(localization));
  if (actionButton_) {
    actionButton_->Style().display = action_ ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
    if (action_) actionButton_->SetText(action_->caption);
  }
}

}  // namespace velmora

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

const std::array<BuiltInText, 3> kTitles = {{
    {"status.no_connection.title", "Нет соединения", "No connection"},
    {"status.message.title", "Сообщение", "Message"},
    {"status.error.title", "Ошибка", "Error"},
}};
const std::array<BuiltInText, 3> kTexts = {{
    {"status.no_connection.text", "Проверьте подключение к интернету и попробуйте ещё раз.",
     "Check your internet connection and try again."},
    {"status.message.text", "Готово.", "Done."},
    {"status.error.text", "Что-то пошло не так. Попробуйте ещё раз.", "Something went wrong. Please try again."},
}};
const BuiltInText kButton{"status.button", "Понятно", "OK"};
const BuiltInText kNone{"", "", ""};

}  // namespace

int StatusPanelView::ModeIndex(StatusPanelMode mode) {
  int index = static_cast<int>(mode);
  return index >= 0 && index <= 2 ? index : -1;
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

void StatusPanelView::ShowMode(StatusPanelMode mode) {
  mode_ = mode;
  customTitle_.reset();
  customText_.reset();
  Show();
}

void StatusPanelView::ShowDefaultTexts() {
  customTitle_.reset();
  customText_.reset();
  Show();
}

void StatusPanelView::ShowMessage(std::string_view text, std::optional<std::string> title) {
  ShowWithText(StatusPanelMode::Message, text, std::move(title));
}

void StatusPanelView::ShowError(std::string_view text, std::optional<std::string> title) {
  ShowWithText(StatusPanelMode::Error, text, std::move(title));
}

void StatusPanelView::ShowWithText(StatusPanelMode mode, std::string_view text, std::optional<std::string> title) {
  mode_ = mode;
  customTitle_ = std::move(title);
  // A blank text shows the mode's own text in the language of this moment.
  customText_ = engine::text::IsBlank(text) ? DefaultTextFor(mode).Resolve(Localization()) : std::string(text);
  Show();
}

void StatusPanelView::HidePanel() {
  if (auto object = GetGameObject()) object->SetActive(false);
}

void StatusPanelView::Show() {
  if (auto object = GetGameObject()) object->SetActive(true);
  BindElements();
  RefreshTexts();
}

void StatusPanelView::OnEnable() {
  ScreenView::OnEnable();
  if (auto* localization = Localization(); localization && !languageBound_) {
    localization->LanguageChanged().Add(this, &StatusPanelView::RefreshTexts);
    languageBound_ = true;
  }
  if (auto* theme = Theme(); theme && !themeToken_) {
    themeToken_ = theme->AddThemeChanged([this](int) { RefreshTexts(); });
  }
  BindElements();
  if (button_ && !clickToken_) {
    clickToken_ = button_->Clicked().Add([this] { HidePanel(); });
    clickBoundTo_ = button_;
  }
  RefreshTexts();
}

void StatusPanelView::OnDisable() {
  if (auto* localization = Localization(); localization && languageBound_) {
    localization->LanguageChanged().Remove(this, &StatusPanelView::RefreshTexts);
    languageBound_ = false;
  }
  if (auto* theme = Theme(); theme && themeToken_) theme->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
  if (clickBoundTo_ && clickToken_) clickBoundTo_->Clicked().Remove(clickToken_);
  clickBoundTo_.reset();
  clickToken_ = {};
  ScreenView::OnDisable();
}

void StatusPanelView::Start() { BindElements(); }

void StatusPanelView::BindElements() {
  root_ = DocumentRoot();
  if (!root_) return;
  ThemeController::ApplyThemeClass(Theme(), root_.get());
  card_ = root_->Q(std::string_view{}, CardClass);
  icon_ = root_->Q(std::string_view{}, IconClass);
  title_ = root_->Q<engine::ui::Label>(TitleLabelName);
  text_ = root_->Q<engine::ui::Label>(TextLabelName);
  button_ = root_->Q<engine::ui::Button>(ButtonName);
}

void StatusPanelView::ApplyErrorClasses() {
  bool error = mode_ == StatusPanelMode::Error;
  if (card_) card_->EnableInClassList(CardErrorClass, error);
  if (icon_) icon_->EnableInClassList(IconErrorClass, error);
}

void StatusPanelView::RefreshTexts() {
  if (root_) ThemeController::ApplyThemeClass(Theme(), root_.get());
  ApplyErrorClasses();
  auto* localization = Localization();
  auto given = [](const std::optional<std::string>& text) { return text && !engine::text::IsBlank(*text); };
  if (title_) title_->SetText(given(customTitle_) ? *customTitle_ : DefaultTitleFor(mode_).Resolve(localization));
  if (text_) text_->SetText(given(customText_) ? *customText_ : DefaultTextFor(mode_).Resolve(localization));
  if (button_) button_->SetText(ButtonCaption().Resolve(localization));
}

}  // namespace velmora

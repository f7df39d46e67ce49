#include "account/AccountFormView.h"

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiEvents.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/localization/TextLocalizer.h"

namespace velmora {

std::shared_ptr<engine::ui::VisualElement> AccountFormView::EnableForm(std::string_view screen,
                                                                       std::span<const TextKey> texts,
                                                                       std::string_view errorLabel,
                                                                       std::string_view titleLabel) {
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The " + std::string(screen) + " screen has no UI document; nothing can be shown.");
    return nullptr;
  }
  error_ = root->Q<engine::ui::Label>(errorLabel);
  title_ = titleLabel.empty() ? nullptr : root->Q<engine::ui::Label>(titleLabel);
  if (auto close = root->Q(kCloseButton)) close->RemoveFromHierarchy();
  wait_ = root->Q(kBrowserWait);
  SetBrowserWaitVisible(waitVisible_);
  Bind(root->Q<engine::ui::Button>(kBrowserWaitCancel), [this] { BrowserWaitCancelled.Invoke(); });
  // The account screens belong to the profile's section.
  if (navBarRoot_.lock() != root) {
    navBarRoot_ = root;
    SectionNavBar::InstallSectionNavBar(root.get(), navigation_.lock(), SectionNavBar::ProfileItem);
  }
  // Bound to their keys, so that a language change translates them again;
  // a key without a text keeps the layout's own.
  if (Localization()) {
    for (const auto& [name, key] : texts) {
      if (auto element = root->Q<engine::ui::TextElement>(name)) {
        TextLocalizer::BindText(element.get(), Localization(), key, Table());
      }
    }
  }
  return root;
}

void AccountFormView::ShowForm() {
  ShowScreenView();
  ShowError({});
  SetTitleVisible(true, false);
}

void AccountFormView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  ApplyTexts();
}

void AccountFormView::OnDisable() {
  Unbind();
  if (titleSlide_.IsRunning()) StopCoroutine(titleSlide_);
  ScreenView::OnDisable();
}

void AccountFormView::ShowError(const std::string& text) {
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string AccountFormView::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  auto text = Localization()->GetText(key, Table());
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

void AccountFormView::SetTitleVisible(bool visible, bool animated) {
  if (!title_) return;
  if (animated) {
    titleSlide_ = StartSlideTransition(title_, visible, titleSlide_, kTitleSlideOffset, kTitleSlideSeconds);
    return;
  }
  if (titleSlide_.IsRunning()) StopCoroutine(titleSlide_);
  auto& style = title_->Style();
  style.opacity = visible ? 1.0f : 0.0f;
  style.translate = engine::ui::Translate{engine::ui::Length(visible ? 0.0f : kTitleSlideOffset),
                                          engine::ui::Length(0.0f), 0.0f};
}

void AccountFormView::SetBrowserWaitVisible(bool visible) {
  waitVisible_ = visible;
  if (wait_) wait_->Style().display = visible ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

void AccountFormView::Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void AccountFormView::OnValueChanged(const std::shared_ptr<engine::ui::TextField>& field,
                                     std::function<void(engine::ui::ChangeEvent<std::string>&)> callback) {
  if (!field) return;
  fieldCallbacks_.emplace_back(field, field->RegisterValueChangedCallback(std::move(callback)));
}

void AccountFormView::OnFocusChanged(const std::shared_ptr<engine::ui::TextField>& field,
                                     std::function<void(bool focused)> callback) {
  if (!field) return;
  fieldCallbacks_.emplace_back(
      field, field->RegisterCallback<engine::ui::FocusInEvent>([callback](engine::ui::FocusInEvent&) { callback(true); }));
  fieldCallbacks_.emplace_back(field, field->RegisterCallback<engine::ui::FocusOutEvent>(
                                          [callback](engine::ui::FocusOutEvent&) { callback(false); }));
}

void AccountFormView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  for (auto& [element, id] : fieldCallbacks_) element->UnregisterCallback(id);
  fieldCallbacks_.clear();
  if (avoider_) {
    auto avoider = std::move(avoider_);
    avoider->DetachKeyboardAvoider();
  }
}

std::shared_ptr<engine::ui::Label> AccountFormView::FindPlaceholder(engine::ui::VisualElement& root,
                                                                     std::string_view name,
                                                                     const std::shared_ptr<engine::ui::TextField>& field) {
  if (!name.empty()) {
    if (auto label = root.Q<engine::ui::Label>(name)) return label;
  }
  return field ? field->Q<engine::ui::Label>({}, kPlaceholderClass) : nullptr;
}

void AccountFormView::UpdatePlaceholder(const std::shared_ptr<engine::ui::Label>& label, std::string_view value) {
  if (!label) return;
  label->Style().display = engine::text::IsBlank(value) ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

void AccountFormView::SetPlaceholderText(const std::shared_ptr<engine::ui::Label>& label, std::string_view key,
                                         std::string_view fallbackKey, std::string_view fallbackText) {
  if (!label) return;
  auto untranslated = [&](const std::string& text) {
    return engine::text::IsBlank(text) || text == key || (!fallbackKey.empty() && text == fallbackKey);
  };
  std::string text = Localization() ? Localization()->GetText(key, Table()) : std::string();
  if (untranslated(text) && !fallbackKey.empty() && Localization()) text = Localization()->GetText(fallbackKey, Table());
  if (untranslated(text)) text = std::string(fallbackText);
  if (!engine::text::IsBlank(text)) label->SetText(text);
}

void AccountFormView::ScheduleRefresh(std::function<void()> refresh) {
  refresh();
  auto root = DocumentRoot();
  if (!root) return;
  // Scheduled items run only while the element is attached; the view may be
  // gone by then.
  std::weak_ptr<engine::Object> self = weak_from_this();
  auto later = [self, refresh] {
    if (auto alive = self.lock(); alive && !alive->IsDestroyed()) refresh();
  };
  root->Schedule().Execute(later);
  root->Schedule().Execute(later)->StartingIn(kPlaceholderRecheckMs);
}

void AccountFormView::SetupKeyboardAvoider(const std::shared_ptr<engine::ui::VisualElement>& root,
                                           std::vector<std::shared_ptr<engine::ui::TextField>> fields,
                                           float extraOffset, int moveMode) {
  if (!root) return;
  auto panel = root->Q({}, kKeyboardPanelClass);
  std::erase(fields, nullptr);
  if (!panel || fields.empty()) return;
  if (avoider_) {
    auto previous = std::move(avoider_);
    previous->DetachKeyboardAvoider();
  }
  avoider_ = std::make_unique<KeyboardAvoider>(root, panel, extraOffset, 0.0f, moveMode, std::move(fields));
  avoider_->SetWholePanelLift(true);
  avoider_->SetEstimateKeyboardHeight(false);
  avoider_->AddKeyboardShown([this](bool shown) { OnKeyboardShown(shown); });
  avoider_->AttachKeyboardAvoider();
}

std::string AccountFormView::Value(const std::shared_ptr<engine::ui::TextField>& field) {
  return field ? field->Value() : std::string();
}

void AccountFormView::MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid) {
  if (field) field->EnableInClassList(kInvalidClass, invalid);
}

}  // namespace velmora

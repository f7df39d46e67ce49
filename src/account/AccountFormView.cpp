#include "account/AccountFormView.h"

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace velmora {

std::shared_ptr<engine::ui::VisualElement> AccountFormView::EnableForm(std::string_view screen,
                                                                       std::span<const TextKey> texts,
                                                                       std::string_view errorLabel) {
  ScreenView::OnEnable();
  Unbind();
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The " + std::string(screen) + " screen has no UI document; nothing can be shown.");
    return nullptr;
  }
  error_ = root->Q<engine::ui::Label>(errorLabel);
  for (const auto& [name, key] : texts) {
    if (auto element = root->Q<engine::ui::TextElement>(name)) element->SetText(ResolveText(key, element->Text()));
  }
  return root;
}

void AccountFormView::OnDisable() {
  Unbind();
  ScreenView::OnDisable();
}

void AccountFormView::ShowError(const std::string& text) {
  if (!error_) return;
  error_->SetText(text);
  error_->Style().display = text.empty() ? engine::ui::DisplayStyle::None : engine::ui::DisplayStyle::Flex;
}

std::string AccountFormView::ResolveText(std::string_view key, std::string_view fallback) const {
  if (!Localization()) return std::string(fallback);
  auto text = Localization()->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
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

void AccountFormView::Unbind() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  for (auto& [field, id] : fieldCallbacks_) field->UnregisterValueChangedCallback(id);
  fieldCallbacks_.clear();
}

std::string AccountFormView::Value(const std::shared_ptr<engine::ui::TextField>& field) {
  return field ? field->Value() : std::string();
}

void AccountFormView::MarkInvalid(const std::shared_ptr<engine::ui::TextField>& field, bool invalid) {
  if (field) field->EnableInClassList(kInvalidClass, invalid);
}

}  // namespace velmora

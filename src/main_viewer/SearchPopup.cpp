/*
 * Drives the search pop-up's elements: opening and closing reset the field, hint and results,
 * typing decides which of them show, and found rows become buttons. The open state is not stored
 * but read back from the pop-up's display style. The caller runs the search itself, passing on the
 * text from OnFieldChanged and handing the rows to ShowResults.
 */
#include "main_viewer/SearchPopup.h"

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/TextField.h"
#include "main_viewer/AnimatedPopup.h"

namespace velmora {

namespace {

void Display(engine::ui::VisualElement* element, bool shown) { AnimatedPopup::Show(element, shown); }

}  // namespace

bool SearchPopup::IsOpen() const {
  return e_.popup && e_.popup->GetComputedStyle().display != engine::ui::DisplayStyle::None;
}

void SearchPopup::Open() {
  if (e_.button) e_.button->EnableInClassList(kPressedClass, true);
  Display(e_.popup.get(), true);
  if (e_.results) {
    e_.results->Clear();
    Display(e_.results.get(), false);
  }
  if (e_.field) {
    // Set without notifying, so emptying the field does not count as typing.
    e_.field->SetValueWithoutNotify("");
    const int id = ++*focusId_;
    std::weak_ptr<engine::ui::TextField> field = e_.field;
    std::weak_ptr<int> counter = focusId_;
    // The focus is scheduled, and runs only if its number is still the latest. If Open took number
    // 1 and CancelFocus then raised the counter to 2, the callback finds 1 against 2 and does
    // nothing. Weak pointers keep it from prolonging the field's life.
    e_.field->Schedule().Execute([field, counter, id] {
      auto alive = field.lock();
      auto current = counter.lock();
      if (alive && current && *current == id) alive->Focus();
    });
  }
  Display(e_.hint.get(), true);
}

void SearchPopup::Close() {
  if (e_.button) e_.button->EnableInClassList(kPressedClass, false);
  Display(e_.popup.get(), false);
  if (e_.field) e_.field->SetValueWithoutNotify("");
  if (e_.results) {
    e_.results->Clear();
    Display(e_.results.get(), false);
  }
  Display(e_.hint.get(), true);
}

std::string SearchPopup::OnFieldChanged(const std::string& value) {
  // The hint follows the raw text and the results the trimmed one, so a field holding only spaces
  // shows neither.
  Display(e_.hint.get(), value.empty());
  std::string trimmed = engine::text::Trim(value);
  Display(e_.results.get(), !trimmed.empty());
  return trimmed;
}

void SearchPopup::ShowResults(const std::vector<SearchResultRow>& rows, std::function<void(const std::string&)> chosen) {
  if (!e_.results) return;
  e_.results->Clear();
  std::string previousGroup;
  for (const auto& row : rows) {
    // Only the previous row is compared, so rows of a group must arrive together: groups A, A, B,
    // A give three headers. An empty title on the first row gets none.
    if (row.GroupTitle != previousGroup) {
      auto header = std::make_shared<engine::ui::Label>(row.GroupTitle);
      header->AddToClassList(kHeaderClass);
      e_.results->Add(header);
      previousGroup = row.GroupTitle;
    }
    auto button = std::make_shared<engine::ui::Button>();
    button->SetName(row.Key);
    button->SetEnableRichText(true);
    button->SetText(row.Label);
    button->AddToClassList(kRowClass);
    // The callback and the key are copied into the handler, because the rows may be gone by the
    // time of a click.
    button->Clicked().Add([chosen, key = row.Key] { chosen(key); });
    e_.results->Add(button);
  }
  Display(e_.results.get(), !rows.empty());
}

}  // namespace velmora

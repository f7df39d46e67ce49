/*
 * Finds the catalogue screen's controls in the document, passes their clicks and text changes on
 * as events, and fills the list with rows or a single message. Initialize looks the controls up
 * and reapplies the stored header texts and open state, so values set before the document exists
 * are not lost. OnEnable repeats that lookup and registers the handlers, which OnDisable removes.
 * The list container and rowsById_ are emptied and filled together, and later marking or
 * completion reaches a shown row through that map.
 */
#include "sections/EntryListView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "settings_tools/ElementDisplay.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::sections {

namespace text = engine::text;
using engine::ui::Button;
using engine::ui::Label;

void EntryListView::Awake() {
  ScreenView::Awake();
  Initialize();
}

void EntryListView::OnEnable() {
  ScreenView::OnEnable();
  // Must run before Initialize: tokens_ holds raw button pointers, and the members that keep those
  // buttons alive are overwritten there. It also keeps a repeated enable from registering the
  // handlers twice.
  Unregister();
  Initialize();
  std::pair<Button*, engine::Event<>*> buttons[] = {{home_.get(), &NavHomeClicked},
                                                    {viewer_.get(), &NavViewerClicked},
                                                    {search_.get(), &NavSearchClicked},
                                                    {profile_.get(), &NavProfileClicked}};
  for (auto [button, event] : buttons) {
    if (button) tokens_.emplace_back(button, button->Clicked().Add([event] { event->Invoke(); }));
  }
  if (toggle_) {
    tokens_.emplace_back(toggle_.get(), toggle_->Clicked().Add([this] {
      // Flips the user's choice only. With listExpanded_ false and searchActive_ true, a click
      // changes nothing visible, but the list then stays open when the search ends.
      listExpanded_ = !listExpanded_;
      ApplyListState();
    }));
  }
  if (field_) {
    fieldCallback_ = field_->RegisterValueChangedCallback([this](engine::ui::ChangeEvent<std::string>& event) {
      const std::string value = event.NewValue();
      UpdateHint(&value);
      QueryChanged.Invoke(value);
    });
  }
}

void EntryListView::OnDisable() {
  Unregister();
  ScreenView::OnDisable();
}

void EntryListView::Unregister() {
  for (auto& [button, token] : tokens_) button->Clicked().Remove(token);
  tokens_.clear();
  if (field_ && fieldCallback_) field_->UnregisterValueChangedCallback(fieldCallback_);
  fieldCallback_ = {};
}

void EntryListView::Initialize() {
  auto root = DocumentRoot();
  if (!root) return;
  home_ = root->Q<Button>(SectionNavBar::HomeItem);
  viewer_ = root->Q<Button>(SectionNavBar::ViewerItem);
  search_ = root->Q<Button>(SectionNavBar::SearchItem);
  profile_ = root->Q<Button>(SectionNavBar::ProfileItem);
  toggle_ = root->Q<Button>(Names::ListToggle);
  field_ = root->Q<engine::ui::TextField>(Names::SearchField);
  hint_ = field_ ? field_->Q<Label>(Names::SearchHint) : nullptr;
  toggleLabel_ = toggle_ ? toggle_->Q<Label>({}, Classes::ToggleLabel) : nullptr;
  list_ = root->Q(Names::ListContainer);
  // Drops whatever the container holds while no rows are recorded; rows added by SetRows survive
  // another lookup.
  if (list_ && rowsById_.empty()) list_->Clear();
  SectionNavBar::MarkCurrentSection(root.get(), SectionNavBar::CatalogueItem);
  ApplyListState();
  if (hint_) hint_->SetText(hintText_);
  if (toggleLabel_) toggleLabel_->SetText(toggleText_);
  UpdateHint(nullptr);
}

void EntryListView::ShowScreenView() {
  if (auto object = GetGameObject()) object->SetActive(true);
  LocalizeViewRoot();
  if (Analytics() && GetGameObject()) Analytics()->ReportScreenShown(GetGameObject()->GetName());
}

void EntryListView::HideScreenView() {
  if (auto object = GetGameObject()) object->SetActive(false);
}

void EntryListView::SetHeaderTexts(std::string_view hint, std::string_view toggleText) {
  hintText_ = text::IsBlank(hint) ? std::string(DefaultHint) : std::string(hint);
  toggleText_ = text::IsBlank(toggleText) ? std::string(DefaultToggle) : std::string(toggleText);
  if (hint_) hint_->SetText(hintText_);
  if (toggleLabel_) toggleLabel_->SetText(toggleText_);
}

std::string EntryListView::GetQuery() const { return field_ ? field_->Value() : std::string(); }

void EntryListView::ClearQuery() {
  if (field_) field_->SetValueWithoutNotify("");
  const std::string empty;
  // The silent set above skips the change handler, which otherwise updates the hint.
  UpdateHint(&empty);
}

// Null means "read the field". The change handler passes the event's new value, so the hint does
// not depend on the field already holding it.
void EntryListView::UpdateHint(const std::string* value) {
  if (!hint_) return;
  const std::string current = value ? *value : GetQuery();
  ElementDisplay::Show(hint_.get(), current.empty());
}

void EntryListView::SetListExpanded(bool expanded) {
  listExpanded_ = expanded;
  ApplyListState();
}

void EntryListView::SetSearchActive(bool active) {
  searchActive_ = active;
  ApplyListState();
}

void EntryListView::SetSelectedIndex(int value, bool notify) {
  selectedIndex_ = value;
  if (notify) SelectionChanged.Invoke(value);
}

void EntryListView::ApplyListState() {
  const bool open = IsListOpen();
  if (list_) list_->EnableInClassList(Classes::Collapsed, !open);
  if (toggle_) toggle_->EnableInClassList(Classes::ToggleOpen, open);
}

// Needs a non-null list_, which the callers check first. Clearing the map too keeps later calls
// from changing elements that are no longer shown.
void EntryListView::ReplaceContent() {
  list_->Clear();
  rowsById_.clear();
}

void EntryListView::SetRows(const std::vector<EntryRow>& rows) {
  if (!list_) return;
  ReplaceContent();
  const auto texts = Texts();
  for (const auto& row : rows) {
    if (text::IsBlank(row.Id())) continue;
    auto element = EntryRowElement::Build(row, Classes::Status, texts,
                                          [this](const std::string& id) { EntryClicked.Invoke(id); });
    // When two rows share an id, both are shown but the map keeps the later one, so marking and
    // completion reach only that one.
    rowsById_[row.Id()] = element;
    list_->Add(std::move(element));
  }
  ApplyListState();
}

// IdSet ignores letter case, so "A1" marks a row with id "a1", while SetRowCompleted needs the
// exact id. Rows missing from the set lose their mark.
void EntryListView::MarkRows(const IdSet& ids) {
  for (auto& [id, element] : rowsById_) EntryRowElement::SetMarked(*element, ids.count(id) > 0);
}

void EntryListView::ShowMessage(std::string_view message) {
  if (!list_) return;
  ReplaceContent();
  auto label = std::make_shared<Label>(text::IsBlank(message) ? std::string(DefaultMessage) : std::string(message));
  label->AddToClassList(Classes::Message);
  list_->Add(std::move(label));
  ApplyListState();
}

// Unlike ShowMessage, puts no default text in place of a blank message.
void EntryListView::ShowEmpty(std::string_view message) {
  if (!list_) return;
  ReplaceContent();
  auto label = std::make_shared<Label>(std::string(message));
  label->AddToClassList(Classes::Empty);
  list_->Add(std::move(label));
  ApplyListState();
}

void EntryListView::SetRowCompleted(std::string_view id, bool completed) {
  if (text::IsBlank(id)) return;
  auto found = rowsById_.find(std::string(id));
  if (found == rowsById_.end()) return;
  EntryRowElement::SetCompleted(*found->second, completed, Classes::Status, Texts());
}

void EntryListView::SetRowsCompleted(const std::vector<std::pair<std::string, bool>>& rows) {
  for (const auto& [id, completed] : rows) SetRowCompleted(id, completed);
}

}  // namespace velmora::sections

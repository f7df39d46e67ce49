#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "sections/EntryRow.h"
#include "sections/EntryRowElement.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class TextField;
}  // namespace engine::ui

namespace velmora::sections {

// The catalogue screen of the section bar: a search field with its hint, a
// toggle that opens and closes the list, the list of rows (sections, or
// search results) or one message, and the bar's other four items. The list is
// open while a search is shown or the user opened it.
class EntryListView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view ListToggle = "catalogue-list-toggle";
    // The same names as the home screen's search field and hint.
    static constexpr std::string_view SearchField = "search-field";
    static constexpr std::string_view SearchHint = "search-hint";
    static constexpr std::string_view ListContainer = "catalogue-list";
  };
  struct Classes {
    static constexpr std::string_view ToggleLabel = "catalogue-toggle__label";
    static constexpr std::string_view Collapsed = "catalogue-list--collapsed";
    static constexpr std::string_view ToggleOpen = "catalogue-toggle--open";
    static constexpr std::string_view Message = "catalogue-message";
    static constexpr std::string_view Empty = "catalogue-empty";
    static constexpr std::string_view Status = "entry-list__status";
  };
  static constexpr std::string_view DefaultHint = "Search the lessons";
  // The same text as the section panel's caption fallback.
  static constexpr std::string_view DefaultToggle = "Lessons";
  static constexpr std::string_view DefaultMessage = "Loading…";

  engine::Event<std::string> EntryClicked;
  engine::Event<std::string> QueryChanged;
  engine::Event<int> SelectionChanged;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavViewerClicked;
  engine::Event<> NavSearchClicked;
  engine::Event<> NavProfileClicked;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows without a fade: activates, localizes and reports the screen.
  void ShowScreenView() override;
  void HideScreenView() override;

  void SetHeaderTexts(std::string_view hint, std::string_view toggleText);
  std::string GetQuery() const;
  // Empties the field without raising QueryChanged.
  void ClearQuery();
  void SetListExpanded(bool expanded);
  void SetSearchActive(bool active);
  void SetSelectedIndex(int value, bool notify);
  void SetRows(const std::vector<EntryRow>& rows);
  void MarkRows(const IdSet& ids);
  void ShowMessage(std::string_view text);
  void ShowEmpty(std::string_view text);
  void SetRowCompleted(std::string_view id, bool completed);
  void SetRowsCompleted(const std::vector<std::pair<std::string, bool>>& rows);

  bool ListExpanded() const { return listExpanded_; }
  bool SearchActive() const { return searchActive_; }
  bool IsListOpen() const { return listExpanded_ || searchActive_; }
  int SelectedIndex() const { return selectedIndex_; }
  const std::map<std::string, std::shared_ptr<engine::ui::VisualElement>>& RowsById() const { return rowsById_; }
  const std::shared_ptr<engine::ui::VisualElement>& ListContainer() const { return list_; }
  const std::shared_ptr<engine::ui::TextField>& SearchField() const { return field_; }

 private:
  void Initialize();
  void Unregister();
  void ApplyListState();
  void UpdateHint(const std::string* value);
  void ReplaceContent();
  SectionsTexts Texts() const { return SectionsTexts(LocalizationPtr()); }

  std::shared_ptr<engine::ui::Button> home_;
  std::shared_ptr<engine::ui::Button> viewer_;
  std::shared_ptr<engine::ui::Button> search_;
  std::shared_ptr<engine::ui::Button> profile_;
  std::shared_ptr<engine::ui::Button> toggle_;
  std::shared_ptr<engine::ui::TextField> field_;
  std::shared_ptr<engine::ui::Label> hint_;
  std::shared_ptr<engine::ui::Label> toggleLabel_;
  std::shared_ptr<engine::ui::VisualElement> list_;
  bool listExpanded_ = false;
  bool searchActive_ = false;
  std::map<std::string, std::shared_ptr<engine::ui::VisualElement>> rowsById_;
  std::string hintText_ = std::string(DefaultHint);
  std::string toggleText_ = std::string(DefaultToggle);
  int selectedIndex_ = 0;
  std::vector<std::pair<engine::ui::Button*, engine::EventToken>> tokens_;
  engine::ui::CallbackId fieldCallback_{};
};

}  // namespace velmora::sections

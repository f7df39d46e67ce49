#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main_viewer/StructureSearch.h"

namespace engine::ui {
class Button;
class Label;
class TextField;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The viewer's search pop-up: the field (focused a moment after opening),
// its hint while empty, and the result rows grouped under their headers.
class SearchPopup {
 public:
  static constexpr std::string_view kPressedClass = "mv-pressed";
  static constexpr std::string_view kHeaderClass = "mv-search-header";
  static constexpr std::string_view kRowClass = "mv-search-row";

  struct Elements {
    std::shared_ptr<engine::ui::VisualElement> popup, results;
    std::shared_ptr<engine::ui::TextField> field;
    std::shared_ptr<engine::ui::Label> hint;
    std::shared_ptr<engine::ui::Button> button;  // the button that opens it, pressed while open
  };

  void Attach(Elements elements) { e_ = std::move(elements); }

  bool IsOpen() const;
  void Open();
  void Close();
  // The field's new text: the hint and the results follow it; answers the
  // query (the text trimmed).
  std::string OnFieldChanged(const std::string& value);
  // One row button per result; a click calls `chosen` with the row's key.
  void ShowResults(const std::vector<SearchResultRow>& rows, std::function<void(const std::string&)> chosen);
  // A pending focus of the field is dropped.
  void CancelFocus() { ++*focusId_; }

 private:
  Elements e_;
  std::shared_ptr<int> focusId_ = std::make_shared<int>(0);
};

}  // namespace velmora

#pragma once

#include <string>

namespace engine::ui {

class TextElement;

// The selectable-text state of a label: a cursor index and a select index
// (the other end of the selection), UTF-16 indexes into the plain text.
class TextSelection {
 public:
  explicit TextSelection(TextElement& owner) : owner_(owner) {}

  bool IsSelectable() const { return selectable_; }
  void SetSelectable(bool selectable);
  int CursorIndex() const { return cursor_; }
  int SelectIndex() const { return select_; }
  bool HasSelection() const { return selectable_ && cursor_ != select_; }
  // Selects from `cursorIndex` to `selectIndex` (either order), clamped to the text.
  void SelectRange(int cursorIndex, int selectIndex);
  void SelectAll();
  void SelectNone();
  // The selected part of the plain text.
  std::string SelectedText() const;
  // Keeps the indexes within the text after it changed.
  void Clamp();

 private:
  TextElement& owner_;
  bool selectable_ = false;
  int cursor_ = 0;
  int select_ = 0;
};

}  // namespace engine::ui

/*
 * Keeps a label's selection as two indexes and passes each change through SelectRange, which
 * clamps them to the owner's parsed text and asks for a repaint only when one moved.
 */
#include "engine/ui/TextSelection.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/TextElement.h"

namespace engine::ui {

void TextSelection::SetSelectable(bool selectable) {
  selectable_ = selectable;
  if (!selectable) SelectNone();
}

void TextSelection::SelectRange(int cursorIndex, int selectIndex) {
  int length = static_cast<int>(owner_.Parsed().Length());
  int cursor = std::clamp(cursorIndex, 0, length);
  int select = std::clamp(selectIndex, 0, length);
  if (cursor == cursor_ && select == select_) return;
  cursor_ = cursor;
  select_ = select;
  owner_.MarkDirtyRepaint();
}

void TextSelection::SelectAll() { SelectRange(static_cast<int>(owner_.Parsed().Length()), 0); }

void TextSelection::SelectNone() { SelectRange(cursor_, cursor_); }

std::string TextSelection::SelectedText() const {
  if (cursor_ == select_) return {};
  auto start = static_cast<std::size_t>(std::min(cursor_, select_));
  auto end = static_cast<std::size_t>(std::max(cursor_, select_));
  return text::Substring(owner_.PlainText(), start, end - start);
}

// SelectRange clamps to the current length, so setting the same indexes is enough: when the text
// shrinks to 4, a selection of 2 to 8 becomes 2 to 4.
void TextSelection::Clamp() { SelectRange(cursor_, select_); }

}  // namespace engine::ui

// LessonScreenView, continued: the text rebuild, link activation, inline
// pictures and the note editor.
#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonKeyText.h"
#include "lesson_screen/LessonImageSource.h"
#include "lesson_screen/LessonNotes.h"
#include "lesson_screen/LessonScreenView.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

namespace text = engine::text;
using engine::ui::DisplayStyle;
using engine::ui::Label;
using engine::ui::PickingMode;
using engine::ui::VisualElement;

namespace {

// LocalizeOr receives the key and the fallback of such a pair, while the plain string literals
// further down go to the labels untranslated.
constexpr LessonKeyText kSelectFragment{"lesson.note.select", "Select a part of the text first."};
constexpr LessonKeyText kEnterText{"lesson.note.enter", "Write the note first."};
constexpr LessonKeyText kEmptySelection{"lesson.note.no-selection", "No text selected"};
constexpr LessonKeyText kNewNoteTitle{"lesson.note.new", "New note"};
constexpr LessonKeyText kSaveNote{"lesson.note.save", "Save"};
constexpr LessonKeyText kCancelNote{"lesson.note.cancel", "Cancel"};
constexpr std::string_view kUserNoteTitle = "Note";
constexpr std::string_view kReviewTitle = "Review";
constexpr std::string_view kEditLiteral = "Edit";
constexpr std::string_view kSaveLiteral = "Save";
constexpr std::string_view kDeleteLiteral = "Delete";
constexpr std::string_view kCloseLiteral = "Close";
constexpr std::string_view kNoteFieldLabel = "Note";
constexpr std::string_view kEditHint = "Change the note and save it.";
constexpr std::string_view kEmptyEditHint = "The note is empty.";
constexpr std::string_view kDetailSeparator = "\n";
constexpr std::string_view kDetailPrefix = "· ";
constexpr std::string_view kReviewFragmentPrefix = "Marked";
constexpr std::string_view kNoteFragmentPrefix = "Fragment";
constexpr std::string_view kFragmentSeparator = ": ";
constexpr std::string_view kQuoteOpen = "«";
constexpr std::string_view kQuoteClose = "»";
constexpr std::string_view kEllipsis = "…";
// Counted in UTF-16 units, like the label selection indices, not in bytes.
constexpr std::size_t kQuoteLength = 320;
constexpr std::string_view kImageFailed = "Lesson picture could not be loaded: ";
constexpr std::string_view kInlinePictureClass = "lesson-inline-picture";

void Display(const std::shared_ptr<VisualElement>& element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

// The view cancels the token before it goes away, so the logger is used only
// while the view (and its logger) are there.
engine::Task<void> LoadInlineImageAsync(std::shared_ptr<learning::IRemoteImageCache> cache,
                                        std::shared_ptr<VisualElement> holder, std::string source,
                                        engine::CancellationToken token, ILogService* log) {
  // The call is detached with Forget, so nobody awaits the result, and failures derived from
  // std::exception have to end here. The parameters are taken by value because the coroutine
  // outlives the call that started it; only the log pointer is borrowed.
  try {
    auto texture = co_await LessonImageSource::LoadImageAsync(std::move(cache), source, token);
    // The render may have been cancelled while the load was suspended, and then the holder belongs
    // to a discarded text and is left alone.
    if (token.IsCancellationRequested()) co_return;
    // A null texture without an exception removes the holder quietly; only the exception path
    // below writes a warning.
    if (!texture) {
      holder->RemoveFromHierarchy();
      co_return;
    }
    holder->Clear();
    auto image = std::make_shared<engine::ui::Image>();
    image->SetTexture(texture);
    image->SetScaleMode(engine::ui::ScaleMode::ScaleToFit);
    image->SetPickingMode(PickingMode::Ignore);
    image->AddToClassList(kInlinePictureClass);
    holder->Add(image);
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    // This check has to come before the logger is touched, because after cancellation the raw log
    // pointer may no longer be valid.
    if (token.IsCancellationRequested()) co_return;
    if (log) log->Warning(std::string(kImageFailed) + source + ": " + e.what());
    holder->RemoveFromHierarchy();
  }
}

}  // namespace

// ---- text ---------------------------------------------------------------------------

void LessonScreenView::CancelTextRender() {
  // Moving the source out first leaves the member empty before Cancel runs, so code that the
  // cancellation triggers at once does not find the old source as the current one.
  if (auto source = std::move(renderCancellation_)) source->Cancel();
  renderCancellation_.reset();
}

// Renders the text again from the stored state. The old source is cancelled and replaced before
// Render, because AddInlineImage hands out the token of the current source: pictures of the
// previous text stop, and those added from now on live until the next rebuild.
void LessonScreenView::RebuildText() {
  if (!textContainer_) return;
  CancelTextRender();
  renderCancellation_ = std::make_shared<engine::CancellationTokenSource>();
  ApplyTextModeAvailability();
  RefreshNoteEditorClasses();
  markup_.notesEnabled = notesEnabled_;
  LessonTextRenderer::Input input;
  input.text = itemText_;
  input.sections = &sections_;
  input.mode = textMode_;
  input.notesEnabled = notesEnabled_;
  // Either of the two theme classes on the root selects dark callouts; without a root they stay
  // light.
  input.darkCallouts =
      root_ && (root_->ClassListContains(ThemeController::DarkClass) || root_->ClassListContains(ThemeController::RetiredClass));
  input.previousTitle = previousTitle_;
  input.nextTitle = nextTitle_;
  renderer_.Render(*textContainer_, input);
  // The remembered lines belong to the text just replaced. With the list emptied, the next call
  // marks the new lines afresh, and passing false keeps a rebuild from moving the scroll position.
  followed_.clear();
  MarkFollowedLines(false);
  ScheduleProgressBarUpdate();
}

// A place of npos means that nothing is being read, and the call then only takes the reading class
// off the old lines.
void LessonScreenView::FollowNarration(std::size_t place, bool scrollIntoView) {
  followPlace_ = place;
  MarkFollowedLines(scrollIntoView);
}

// The narration reads the full text: in text mode 0 the lines of the block
// at its place carry the reading class (the place may fall between blocks:
// then the block before it), and come into view when asked.
void LessonScreenView::MarkFollowedLines(bool scrollIntoView) {
  std::vector<std::shared_ptr<VisualElement>> lines;
  const auto& all = renderer_.Lines();
  if (textMode_ == 0 && followPlace_ != std::string::npos) {
    // The binary search needs the lines sorted by start. With starts 0, 0, 40, 90 and place 50 it
    // stops at 90, so the line before it, at 40, is the one followed; for place 10 both lines at 0
    // are taken.
    auto after = std::upper_bound(all.begin(), all.end(), followPlace_,
                                  [](std::size_t place, const LessonTextRenderer::TextLine& line) {
                                    return place < line.start;
                                  });
    if (after != all.begin()) {
      const std::size_t start = std::prev(after)->start;
      // Walks back over the lines that share this start. Inserting at the front restores their
      // order in the text, so that front() is the topmost one for scrolling, and the test for
      // begin comes before the decrement so that the iterator never moves past it.
      for (auto it = std::prev(after);; --it) {
        if (it->start != start) break;
        if (auto element = it->element.lock()) lines.insert(lines.begin(), element);
        if (it == all.begin()) break;
      }
    }
  }
  const bool same = lines.size() == followed_.size() &&
                    std::equal(lines.begin(), lines.end(), followed_.begin(),
                               [](const auto& a, const std::weak_ptr<VisualElement>& b) { return a == b.lock(); });
  // Unchanged lines end the call here, which also skips scrolling: repeated narration updates
  // inside one block do not pull the view back after the reader has scrolled away.
  if (same) return;
  for (const auto& old : followed_) {
    if (auto element = old.lock()) element->RemoveFromClassList(kReadingLineClass);
  }
  followed_.assign(lines.begin(), lines.end());
  for (const auto& line : lines) line->AddToClassList(kReadingLineClass);
  if (scrollIntoView && textScrollView_ && !lines.empty()) textScrollView_->ScrollTo(*lines.front());
}

void LessonScreenView::AddInlineImage(const std::shared_ptr<VisualElement>& holder, const std::string& source) {
  // Without a running render the load gets a default token, which is not tied to CancelTextRender.
  const auto token = renderCancellation_ ? renderCancellation_->Token() : engine::CancellationToken();
  LoadInlineImageAsync(imageCache_, holder, source, token, Logger()).Forget();
}

void LessonScreenView::OnLinkActivated(Label& label, engine::ui::PointerUpLinkTagEvent& e) {
  // The id is copied up front because following a name link rebuilds the text before this handler
  // is done.
  const std::string linkId = e.LinkId();
  std::string noteId;
  if (!LessonInlineMarkup::TryParseNoteLinkId(linkId, noteId)) {
    // A selection in the label takes priority over a name link: the pointer release then ends a
    // selection, which becomes the note fragment, and the link is not followed. Note links skip
    // this and open their note directly.
    if (BeginNoteFromSelection(label)) {
      // The fragment has already been copied into the view, so the visible selection can go.
      label.Selection().SelectNone();
      e.StopPropagation();
      return;
    }
    // This must happen before the link is followed, since the rebuild replaces the text that info
    // describes. The stored range survives the click because ClearNoteSelection leaves noteRange_
    // alone.
    if (const auto* info = std::any_cast<LabelInfo>(&label.UserData())) SelectNoteRangeFromLink(linkId, *info);
  }
  OnTextLinkActivated(linkId);
  e.StopPropagation();
}

void LessonScreenView::OnTextLinkActivated(const std::string& linkId) {
  if (text::IsBlank(linkId)) return;
  std::string noteId;
  if (LessonInlineMarkup::TryParseNoteLinkId(linkId, noteId)) {
    if (!notesEnabled_) return;
    // Note ids are compared without regard to case. An id that matches no current note does
    // nothing and is not treated as a name link.
    for (const auto& note : markup_.notes) {
      if (text::EqualsIgnoreCase(LessonNotes::Id(note), noteId)) {
        ShowNoteInEditor(note);
        return;
      }
    }
    return;
  }
  const std::string name = markup_.ResolveNameLinkId(linkId);
  markup_.MarkVisited(linkId);
  // The id the markup gives for the name can differ from the one activated, so both are marked,
  // and the rebuild below then renders with the updated visited state.
  markup_.MarkVisited(markup_.GetNameLinkId(name));
  ClearNoteSelection(true);
  RebuildText();
  // Raised last, when the selection, the visited marks and the text are already up to date for the
  // handlers.
  TextLinkClicked.Invoke(name);
}

// Queried anew on each call instead of being cached, because a rebuild replaces the text in the
// container. The list is empty when there is no container.
std::vector<std::shared_ptr<Label>> LessonScreenView::SelectableLabels() const {
  if (!textContainer_) return {};
  return textContainer_->Query<Label>({}, LessonTextRenderer::kSelectableBlockClass);
}

// ---- notes --------------------------------------------------------------------------

void LessonScreenView::SetNotesEnabled(bool enabled) {
  notesEnabled_ = enabled;
  markup_.notesEnabled = enabled;
  if (!enabled) {
    // Needs its own reset, as ClearNoteSelection keeps the range remembered from a link.
    noteRange_.reset();
    ClearNoteSelection(true);
  }
  RefreshNoteEditorClasses();
  // The existing labels are switched in place, without a new render.
  for (const auto& label : SelectableLabels()) LessonTextRenderer::ApplyLabelSelectability(*label, enabled);
}

void LessonScreenView::SetNotes(const std::vector<learning::ItemRecord>* records) {
  // The records are copied, and a null pointer means no notes.
  markup_.notes.clear();
  if (records) markup_.notes = *records;
  if (shownNote_) {
    const bool kept = std::any_of(markup_.notes.begin(), markup_.notes.end(), [this](const learning::ItemRecord& r) {
      return text::EqualsIgnoreCase(LessonNotes::Id(r), LessonNotes::Id(*shownNote_));
    });
    // The open note is looked up by id in the new list. When it is gone, for instance after a
    // deletion, the editor closes instead of showing a note that no longer exists.
    if (!kept) ClearNoteSelection(true);
  }
  RebuildText();
  RefreshNoteEditorClasses();
}

void LessonScreenView::CloseNoteEditor() {
  ClearNoteSelection(true);
  RefreshNoteEditorClasses();
}

void LessonScreenView::RefreshNoteEditorClasses() {
  // Turning notes off forces the editor shut, whatever the callers set before.
  if (!notesEnabled_) noteEditorOpen_ = false;
  const learning::ItemRecord* shown = shownNote_ ? &*shownNote_ : nullptr;
  if (addNoteButton_) addNoteButton_->EnableInClassList(kAddNoteOnClass, notesEnabled_);
  if (sidePanel_) sidePanel_->EnableInClassList(kSideNotesOnClass, notesEnabled_);
  if (noteEditorPanel_) {
    noteEditorPanel_->EnableInClassList(kEditorOpenClass, notesEnabled_ && noteEditorOpen_);
    noteEditorPanel_->EnableInClassList(kEditorUserNoteClass, notesEnabled_ && LessonNotes::IsUserNote(shown));
    noteEditorPanel_->EnableInClassList(kEditorReviewClass, notesEnabled_ && LessonNotes::IsReviewRecord(shown));
    if (noteEditorOpen_) noteEditorPanel_->BringToFront();
  }
  // Raised after the panel, so that the add button ends up above an open editor.
  if (addNoteButton_) addNoteButton_->BringToFront();
}

// Fills the editor for one of four states: a review record, a user note being read, a user note
// being edited, or a new note when neither flag is set. It depends on shownNote_ and
// editingExistingNote_, so both have to be set before the call.
void LessonScreenView::RefreshNoteEditorTexts() {
  const learning::ItemRecord* shown = shownNote_ ? &*shownNote_ : nullptr;
  const bool u = LessonNotes::IsUserNote(shown);
  const bool k = LessonNotes::IsReviewRecord(shown);
  if (noteEditorLabel_) {
    noteEditorLabel_->SetText(k ? std::string(kReviewTitle)
                                : u ? std::string(kUserNoteTitle) : LocalizeOr(kNewNoteTitle.key, kNewNoteTitle.fallback));
  }
  if (noteSaveButton_) {
    // For a user note the same button first reads "Edit" and, once editing has begun, "Save",
    // matching the two presses that OnSaveNote expects.
    noteSaveButton_->SetText(u ? std::string(editingExistingNote_ ? kSaveLiteral : kEditLiteral)
                               : LocalizeOr(kSaveNote.key, kSaveNote.fallback));
  }
  if (noteTextField_) {
    noteTextField_->SetLabelText(u ? std::string(kNoteFieldLabel) : std::string());
    // The input field is hidden for review records and for a user note that is only being read.
    noteTextField_->Style().display = k || (u && !editingExistingNote_) ? DisplayStyle::None : DisplayStyle::Flex;
  }
  if (noteDeleteButton_) {
    noteDeleteButton_->SetText(std::string(kDeleteLiteral));
    Display(noteDeleteButton_, u && !editingExistingNote_);
  }
  if (noteCancelButton_) {
    noteCancelButton_->SetText(u || k ? std::string(kCloseLiteral) : LocalizeOr(kCancelNote.key, kCancelNote.fallback));
  }
  // The dereferences below rely on u or k being true only for an existing record. For a new note
  // the caption is left alone, because it then holds the quote or the no-selection text.
  if ((u || k) && noteEditorCaptionLabel_) {
    std::vector<std::string> lines;
    auto add = [&](const std::string& field, std::string prefix) {
      // Blank fields produce no line. In a user note the fragment "cell wall" becomes "· Fragment:
      // cell wall".
      if (!text::IsBlank(field)) lines.push_back(std::string(kDetailPrefix) + prefix + text::Trim(field));
    };
    add(LessonNotes::DetailText1(*shown), "");
    add(LessonNotes::FragmentText(*shown),
        std::string(k ? kReviewFragmentPrefix : kNoteFragmentPrefix) + std::string(kFragmentSeparator));
    add(LessonNotes::AltFragmentText(*shown), "");
    add(LessonNotes::DetailText2(*shown), "");
    add(LessonNotes::DetailText3(*shown), "");
    noteEditorCaptionLabel_->SetText(text::Join(lines, kDetailSeparator));
  }
}

void LessonScreenView::RefreshSelectionQuote() {
  if (!noteEditorCaptionLabel_) return;
  if (text::IsBlank(fragmentText_)) {
    noteEditorCaptionLabel_->SetText(LocalizeOr(kEmptySelection.key, kEmptySelection.fallback));
    return;
  }
  std::string quote = fragmentText_;
  // Only the display is shortened: a fragment of 400 units shows its first 320 without trailing
  // spaces, plus the ellipsis, while fragmentText_ stays whole and is what OnSaveNote passes on.
  if (text::Utf16Length(quote) > kQuoteLength) {
    quote = text::TrimEnd(text::Substring(quote, 0, kQuoteLength)) + std::string(kEllipsis);
  }
  noteEditorCaptionLabel_->SetText(std::string(kQuoteOpen) + quote + std::string(kQuoteClose));
}

// Drops the fragment and the shown note. With closeEditor false the typed text and the hint are
// kept. noteRange_ is not touched, so callers that want to forget it too must reset it themselves.
void LessonScreenView::ClearNoteSelection(bool closeEditor) {
  fragmentText_.clear();
  fragmentBlockText_.clear();
  shownNote_.reset();
  editingExistingNote_ = false;
  if (closeEditor) {
    noteEditorOpen_ = false;
    if (noteTextField_) noteTextField_->SetValue({});
    if (noteHintLabel_) noteHintLabel_->SetText({});
  }
  if (noteEditorCaptionLabel_) noteEditorCaptionLabel_->SetText(LocalizeOr(kEmptySelection.key, kEmptySelection.fallback));
  RefreshNoteEditorTexts();
  for (const auto& label : SelectableLabels()) label->Selection().SelectNone();
}

// Takes over the label's selection as the note fragment. Each failing check returns before a
// member is changed, so an earlier fragment survives a failed attempt. The editor is not opened
// here; that is left to OnAddNote.
bool LessonScreenView::BeginNoteFromSelection(Label& label) {
  if (!notesEnabled_ || !label.Selection().HasSelection()) return false;
  const auto* info = std::any_cast<LabelInfo>(&label.UserData());
  if (!info) return false;
  const int length = static_cast<int>(text::Utf16Length(info->PlainText));
  const int a = label.Selection().CursorIndex();
  const int b = label.Selection().SelectIndex();
  // The cursor may lie before or after the other end of the selection, and both are limited to the
  // plain text. Cursor 12 and select index 5 in a text of 10 units give start 5 and end 10.
  const int start = std::clamp(std::min(a, b), 0, length);
  const int end = std::clamp(std::max(a, b), start, length);
  if (start >= end) return false;
  const std::string fragment =
      LessonTextBlocks::NormalizeSpaces(text::Substring(info->PlainText, static_cast<std::size_t>(start),
                                                        static_cast<std::size_t>(end - start)));
  if (text::IsBlank(fragment)) return false;
  fragmentText_ = text::Trim(fragment);
  // The fragment is cut from the plain text, but the block is remembered by its source text.
  fragmentBlockText_ = info->SourceText;
  // A real selection replaces a range remembered from a link.
  noteRange_.reset();
  RefreshSelectionQuote();
  if (noteEditorOpen_ && noteHintLabel_) noteHintLabel_->SetText({});
  return true;
}

// Remembers the text of an activated link, so that OnAddNote can offer it as the fragment if
// nothing else is selected. Ranges that are empty, blank or reach outside the plain text are
// ignored, and an older remembered range then stays.
void LessonScreenView::SelectNoteRangeFromLink(const std::string& anchorId, const LabelInfo& info) {
  if (!notesEnabled_) return;
  AnchorRange range;
  const int length = static_cast<int>(text::Utf16Length(info.PlainText));
  if (!info.TryGetAnchorRange(anchorId, range) || range.start < 0 || range.length <= 0 ||
      range.start + range.length > length) {
    return;
  }
  const auto fragment = LessonTextBlocks::NormalizeSpaces(
      text::Substring(info.PlainText, static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.length)));
  if (text::IsBlank(fragment)) return;
  noteRange_ = NoteRange{anchorId, fragment, info.SourceText, info.Index, textMode_};
}

// Finds the remembered link text again in the labels of the current render. Mode, block index,
// source text and fragment must all agree, so that a changed text does not yield a wrong
// selection. Success uses the range up; a failure keeps it for a later try.
bool LessonScreenView::OfferNoteRangeToBlocks() {
  if (!noteRange_ || noteRange_->textMode != textMode_) return false;
  for (const auto& label : SelectableLabels()) {
    const auto* info = std::any_cast<LabelInfo>(&label->UserData());
    if (!info || info->Index != noteRange_->blockIndex || info->SourceText != noteRange_->blockText) continue;
    AnchorRange range;
    const int length = static_cast<int>(text::Utf16Length(info->PlainText));
    // The position is looked up again in this label instead of being stored, as the rebuild may
    // have changed the plain text around the link.
    if (!info->TryGetAnchorRange(noteRange_->anchorId, range) || range.start < 0 || range.length <= 0 ||
        range.start + range.length > length) {
      continue;
    }
    const auto fragment = LessonTextBlocks::NormalizeSpaces(text::Substring(
        info->PlainText, static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.length)));
    if (fragment != noteRange_->fragment) continue;
    label->Selection().SelectRange(range.start, range.start + range.length);
    fragmentText_ = fragment;
    fragmentBlockText_ = info->SourceText;
    noteRange_.reset();
    return true;
  }
  return false;
}

void LessonScreenView::ShowNoteInEditor(const learning::ItemRecord& record) {
  if (!notesEnabled_) return;
  shownNote_ = record;
  noteEditorOpen_ = true;
  // A note opens for reading; OnSaveNote switches to editing on the first press.
  editingExistingNote_ = false;
  if (noteTextField_) noteTextField_->SetValue({});
  if (noteHintLabel_) noteHintLabel_->SetText({});
  RefreshNoteEditorTexts();
  // Outside the landscape layout the panel is expanded as well, so that the opened editor comes
  // into view.
  if (!IsLandscapeLayout()) {
    panelExpanded_ = true;
    ApplyLayout();
  }
  RefreshNoteEditorClasses();
}

void LessonScreenView::OnAddNote() {
  if (!notesEnabled_) return;
  // An explicit selection wins; the remembered link text is only a fallback.
  if (text::IsBlank(fragmentText_)) OfferNoteRangeToBlocks();
  // Must precede the text refresh, which would otherwise still describe the note shown before.
  shownNote_.reset();
  noteEditorOpen_ = true;
  RefreshNoteEditorTexts();
  RefreshSelectionQuote();
  SetNoteEditorHint(text::IsBlank(fragmentText_) ? LocalizeOr(kSelectFragment.key, kSelectFragment.fallback) : "");
  if (!IsLandscapeLayout()) {
    panelExpanded_ = true;
    ApplyLayout();
  }
  RefreshNoteEditorClasses();
  if (noteTextField_) noteTextField_->Focus();
}

// Serves both new and existing notes. It only raises events: the list of notes and the editor stay
// as they are until the view is told otherwise, for example through SetNotes or CloseNoteEditor.
void LessonScreenView::OnSaveNote() {
  const std::string value = noteTextField_ ? text::Trim(noteTextField_->Value()) : std::string();
  if (shownNote_) {
    // Review records cannot be changed here.
    if (!LessonNotes::IsUserNote(&*shownNote_)) return;
    if (!editingExistingNote_) {
      editingExistingNote_ = true;
      // Editing starts with an empty field, not with the old text; the value sent later is what
      // the user types now, trimmed.
      if (noteTextField_) noteTextField_->SetValue({});
      SetNoteEditorHint(kEditHint);
      RefreshNoteEditorTexts();
      if (noteTextField_) noteTextField_->Focus();
      return;
    }
    if (value.empty()) {
      SetNoteEditorHint(kEmptyEditHint);
      return;
    }
    NoteChanged.Invoke(LessonNotes::Id(*shownNote_), value);
    return;
  }
  // The fragment is checked before the text, so with both lacking the user is asked for the
  // selection first.
  if (text::IsBlank(fragmentText_)) {
    SetNoteEditorHint(LocalizeOr(kSelectFragment.key, kSelectFragment.fallback));
    return;
  }
  if (value.empty()) {
    SetNoteEditorHint(LocalizeOr(kEnterText.key, kEnterText.fallback));
    return;
  }
  NoteAdded.Invoke(fragmentText_, fragmentBlockText_, std::string(LessonTextBlocks::TextModeName(textMode_)), value);
}

void LessonScreenView::OnDeleteNote() {
  // Only announces the request. The editor closes when SetNotes later delivers a list without this
  // id.
  if (shownNote_ && LessonNotes::IsUserNote(&*shownNote_)) NoteRemoved.Invoke(LessonNotes::Id(*shownNote_));
}

}  // namespace velmora

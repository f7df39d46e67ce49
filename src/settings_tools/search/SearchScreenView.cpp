/*
 * Drives the search screen's elements and reports what the user does through events that the
 * presenter answers. OnEnable looks the elements up afresh and registers the callbacks, and
 * OnDisable takes them back. A typed change sets the typing state, then raises QueryChanged, whose
 * handler calls back into ClearResults, AddResultHeader, AddResultRow or ShowNoResults. The
 * outcome is shown through SetResultState, which switches style classes. Changes the code makes to
 * the field raise no event, so they refresh the placeholder themselves.
 */
#include "settings_tools/search/SearchScreenView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "settings_tools/ElementDisplay.h"
#include "settings_tools/SettingsToolsTexts.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::TextField;
using engine::ui::VisualElement;

void SearchScreenView::Construct(std::shared_ptr<INavigationService> navigation) { navigation_ = navigation; }

void SearchScreenView::Awake() {
  ScreenView::Awake();
  LookUpElements();
}

void SearchScreenView::LookUpElements() {
  auto root = DocumentRoot();
  root_ = root;
  // Without a document the cached elements are dropped, so later calls find null and skip their
  // work instead of touching an old tree.
  if (!root) {
    resultsPanel_ = searchBox_ = portraitHost_ = portraitAnchor_ = decoration_ = resultList_ = nullptr;
    title_ = emptyLabel_ = placeholder_ = nullptr;
    field_ = nullptr;
    close_ = nullptr;
    tabs_ = {};
    return;
  }
  resultsPanel_ = root->Q({}, Names::ResultsPanelClass);
  searchBox_ = root->Q(Names::SearchBox);
  portraitHost_ = root->Q({}, Names::PortraitHostClass);
  portraitAnchor_ = root->Q({}, Names::PortraitAnchorClass);
  decoration_ = root->Q({}, Names::DecorationClass);
  title_ = root->Q<Label>(Names::Title);
  emptyLabel_ = root->Q<Label>(Names::EmptyLabel);
  field_ = root->Q<TextField>(Names::Field);
  placeholder_ = field_ ? field_->Q<Label>({}, Names::PlaceholderClass) : nullptr;
  close_ = root->Q<Button>(Names::Close);
  resultList_ = root->Q(Names::ResultList);
  for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i] = root->Q<Button>(Names::Tabs[i]);

  UpdatePlaceholder();
  PlaceResultList();
  ShowFilterMode();
  if (!HasQueryText()) SetResultState(false, false, false);
  ApplyDecorationTheme(Theme() ? Theme()->CurrentTheme() : 3);
  // The lookup runs in Awake and again in OnEnable, so the bar is installed only when the root is
  // a different one.
  if (navBarRoot_ != root.get()) {
    navBarRoot_ = root.get();
    SectionNavBar::InstallSectionNavBar(root.get(), navigation_.lock(), SectionNavBar::SearchItem);
  }
  AttachKeyboardAvoider();
}

void SearchScreenView::PlaceResultList() {
  if (!resultList_) return;
  const bool landscape = (root_ && root_->ClassListContains(ScreenShape::LandscapeClass)) || ScreenShape::IsLandscape();
  if (landscape) {
    if (!resultsPanel_ || resultList_->Parent() == resultsPanel_.get()) return;
    resultList_->RemoveFromHierarchy();
    resultsPanel_->Add(resultList_);
    return;
  }
  if (!portraitHost_ || resultList_->Parent() == portraitHost_.get()) return;
  resultList_->RemoveFromHierarchy();
  // Inserting at the anchor's index puts the list right before it: with the anchor at 2, the list
  // takes 2 and the anchor moves to 3. Without an anchor the index is -1 and the list goes last.
  const int anchor = portraitAnchor_ ? portraitHost_->IndexOf(portraitAnchor_) : -1;
  if (anchor >= 0) {
    portraitHost_->Insert(anchor, resultList_);
  } else {
    portraitHost_->Add(resultList_);
  }
}

void SearchScreenView::OnEnable() {
  ScreenView::OnEnable();
  // Must come before the lookup: the tokens belong to the elements still cached, and once those
  // are replaced the old callbacks could no longer be removed.
  Unregister();
  LookUpElements();
  if (field_) {
    fieldCallback_ = field_->RegisterValueChangedCallback(
        [this](engine::ui::ChangeEvent<std::string>& event) { OnFieldChanged(event.NewValue()); });
  }
  if (close_) {
    closeToken_ = close_->Clicked().Add([this] {
      if (Analytics()) Analytics()->ReportUiAction("search_close");
      CloseRequested.Invoke();
    });
  }
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]) tabTokens_[i] = tabs_[i]->Clicked().Add([this, i] { OnTabClicked(static_cast<int>(i)); });
  }
  if (Theme()) themeToken_ = Theme()->AddThemeChanged([this](int theme) { ApplyDecorationTheme(theme); });
}

void SearchScreenView::OnDisable() {
  // Detached first, so that no keyboard change starts another title slide while the screen is put
  // back to its resting look.
  DetachKeyboardAvoider();
  SetKeyboardClasses(false);
  ShowTitleAtOnce();
  Unregister();
  ScreenView::OnDisable();
}

void SearchScreenView::Unregister() {
  if (field_ && fieldCallback_) field_->UnregisterValueChangedCallback(fieldCallback_);
  // Clearing the tokens makes a second call do nothing, as when OnEnable follows OnDisable.
  fieldCallback_ = {};
  if (close_ && closeToken_) close_->Clicked().Remove(closeToken_);
  closeToken_ = {};
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i] && tabTokens_[i]) tabs_[i]->Clicked().Remove(tabTokens_[i]);
    tabTokens_[i] = {};
  }
  if (Theme() && themeToken_) Theme()->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
}

void SearchScreenView::ShowScreenView() {
  ScreenView::ShowScreenView();
  ApplyTexts();
  Reset();
  ApplyDecorationTheme(Theme() ? Theme()->CurrentTheme() : 3);
  if (root_) SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::SearchItem);
}

void SearchScreenView::ApplyTexts() {
  SettingsToolsTexts texts(LocalizationPtr());
  const std::string title = texts.LocalizeOr(Texts::TitleKey, Texts::TitleFallback);
  if (title_) title_->SetText(title);
  if (placeholder_) placeholder_->SetText(texts.LocalizeOr(Texts::PlaceholderKey, Texts::TitleFallback));
  if (emptyLabel_) emptyLabel_->SetText(texts.LocalizeOr(Texts::EmptyKey, Texts::EmptyFallback));
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]) tabs_[i]->SetText(texts.LocalizeOr(Texts::TabKeys[i], Texts::TabFallbacks[i]));
  }
}

void SearchScreenView::Reset() {
  if (resultList_) resultList_->Clear();
  // Neither QueryChanged nor FilterChanged is raised in this reset; the presenter's Open has
  // already cleared its own query and filter before showing the view.
  if (field_) field_->SetValueWithoutNotify("");
  filterMode_ = SearchFilterMode::All;
  ShowFilterMode();
  SetResultState(false, false, false);
  SetKeyboardClasses(false);
  ShowTitleAtOnce();
  UpdatePlaceholder();
}

void SearchScreenView::ApplyDecorationTheme(int theme) {
  if (decoration_) decoration_->EnableInClassList(Classes::DecorationDark, ThemeController::IsDark(theme));
}

void SearchScreenView::AttachKeyboardAvoider() {
  // The lookup can run more than once, so an earlier avoider is let go before a new one is made.
  DetachKeyboardAvoider();
  if (!root_ || !searchBox_ || !field_) return;
  const bool landscape = root_->ClassListContains(ScreenShape::LandscapeClass) || ScreenShape::IsLandscape();
  keyboard_ = std::make_unique<KeyboardAvoider>(root_, searchBox_,
                                                landscape ? KeyboardOffsetLandscape : KeyboardOffsetPortrait, 0.0f,
                                                0, std::vector<std::shared_ptr<TextField>>{field_});
  keyboard_->SetWholePanelLift(true);
  keyboard_->SetEstimateKeyboardHeight(false);
  keyboard_->AddKeyboardShown([this](bool shown) { OnKeyboardShown(shown); });
  keyboard_->AttachKeyboardAvoider();
}

void SearchScreenView::DetachKeyboardAvoider() {
  if (!keyboard_) return;
  // Moved out first, so keyboard_ is already null if detaching calls back into the view.
  auto avoider = std::move(keyboard_);
  avoider->DetachKeyboardAvoider();
}

void SearchScreenView::OnKeyboardShown(bool shown) {
  SetKeyboardClasses(shown);
  // The classes follow the keyboard even on an inactive object, but a coroutine can run only on an
  // active one, so the slide is left out there.
  if (!title_ || !GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return;
  titleAnimation_ = StartSlideTransition(title_, !shown, titleAnimation_, TitleSlideDistance, TitleSlideSeconds);
}

void SearchScreenView::ShowTitleAtOnce() {
  // A slide still running would go on moving the title after it is placed.
  if (titleAnimation_.IsRunning()) StopCoroutine(titleAnimation_);
  titleAnimation_ = {};
  SlideViewRoot(title_.get(), true, TitleSlideDistance);
}

void SearchScreenView::SetKeyboardClasses(bool on) {
  if (resultsPanel_) resultsPanel_->EnableInClassList(Classes::Keyboard, on);
  if (searchBox_) searchBox_->EnableInClassList(Classes::Keyboard, on);
}

void SearchScreenView::UpdatePlaceholder() {
  // Tests for empty, not blank: a single space hides the placeholder although HasQueryText still
  // returns false.
  ElementDisplay::Show(placeholder_.get(), !field_ || field_->Value().empty());
}

void SearchScreenView::OnFieldChanged(const std::string& value) {
  ElementDisplay::Show(placeholder_.get(), value.empty());
  // Set before the event, because the handler runs the search within Invoke and leaves the final
  // state; the other order would put the typing state over the rows.
  SetResultState(!engine::text::IsBlank(value), false, false);
  QueryChanged.Invoke(value);
}

void SearchScreenView::OnTabClicked(int index) {
  // The tab's position is taken as the enum value, so the tab order must match SearchFilterMode.
  const auto mode = static_cast<SearchFilterMode>(index);
  // Pressing the current tab again neither reports nor searches.
  if (mode == filterMode_) return;
  filterMode_ = mode;
  ShowFilterMode();
  if (Analytics()) Analytics()->ReportUiAction("search_tab_" + std::to_string(index));
  FilterChanged.Invoke(mode);
}

void SearchScreenView::ShowFilterMode() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]) tabs_[i]->EnableInClassList(Classes::TabSelected, static_cast<int>(i) == static_cast<int>(filterMode_));
  }
}

void SearchScreenView::ClearResults() {
  if (resultList_) resultList_->Clear();
  SetResultState(HasQueryText(), false, false);
}

void SearchScreenView::AddResultHeader(std::string_view text) {
  if (!resultList_) return;
  auto header = std::make_shared<Label>(std::string(text));
  header->AddToClassList(Classes::Header);
  resultList_->Add(std::move(header));
}

void SearchScreenView::AddResultRow(std::string_view text, std::string groupKey, std::string itemKey) {
  if (resultList_) {
    auto row = std::make_shared<Button>();
    row->SetEnableRichText(true);
    row->SetText(std::string(text));
    row->AddToClassList(Classes::Row);
    // The handler owns both keys, since a click comes long after the caller's strings are gone.
    row->Clicked().Add([this, groupKey = std::move(groupKey), itemKey = std::move(itemKey)] {
      ResultChosen.Invoke(groupKey, itemKey);
    });
    resultList_->Add(std::move(row));
  }
  SetResultState(false, true, false);
}

// With a blank field this gives the neutral state rather than the no-results one.
void SearchScreenView::ShowNoResults() { SetResultState(false, false, HasQueryText()); }

void SearchScreenView::ResetIfEmpty() {
  if (!HasQueryText()) SetResultState(false, false, false);
}

// The callers here pass at most one true flag, and every class is switched each time, so the
// previous state is removed without a separate step. For rows, the panel keeps only Rows of its
// three classes, and the box gets both BoxActive and BoxRows.
void SearchScreenView::SetResultState(bool typing, bool rows, bool noResults) {
  if (resultsPanel_) {
    resultsPanel_->EnableInClassList(Classes::Typing, typing);
    resultsPanel_->EnableInClassList(Classes::Rows, rows);
    resultsPanel_->EnableInClassList(Classes::NoResults, noResults);
  }
  if (searchBox_) {
    searchBox_->EnableInClassList(Classes::BoxActive, typing || rows || noResults);
    searchBox_->EnableInClassList(Classes::BoxRows, rows);
  }
}

// A missing field counts as no text, and so does one holding only spaces.
bool SearchScreenView::HasQueryText() const { return field_ && !engine::text::IsBlank(field_->Value()); }

void SearchScreenView::SetQueryText(std::string_view text) {
  // Setting the text this way starts no search and leaves the result state as it was.
  if (field_) field_->SetValueWithoutNotify(std::string(text));
  UpdatePlaceholder();
}

}  // namespace velmora

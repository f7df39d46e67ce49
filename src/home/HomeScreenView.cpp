/*
 * Finds the home screen's elements in the UI document, rearranges them for the shape of the
 * screen, and turns clicks and typing into events for a listener that decides what to open.
 * Enabling the view sets the order: old handlers come off, elements are looked up and arranged,
 * handlers go on, and then texts, chips, search and stories are filled in. Disabling takes the
 * handlers off again. Elements may be missing from a layout, so lookups that find nothing are
 * tolerated by null checks. The chip, tour and stories helpers are created once and attached anew
 * to the current root on each initialization.
 */
#include "home/HomeScreenView.h"

#include <unicode/uchar.h>

#include "app/host/AppConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/UiEvents.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora {

namespace txt = engine::text;
using engine::ui::Button;
using engine::ui::DisplayStyle;
using engine::ui::Label;
using engine::ui::VisualElement;

namespace {

// Accepts null, so callers can pass the result of a lookup without checking it. An element with
// display None also gives up its space in the layout.
void SetDisplay(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

// Moves the element under the parent unless it is there already.
void MoveUnder(const std::shared_ptr<VisualElement>& element, VisualElement* parent) {
  // An element already under the parent keeps its position, which lets the arrangement run again
  // without reshuffling. The caller's shared pointer keeps the element alive between removal and
  // insertion.
  if (!element || !parent || element->Parent() == parent) return;
  element->RemoveFromHierarchy();
  parent->Add(element);
}

// Puts the element at index 0 when it comes from another parent. One that is already a child of
// this parent is not moved to the front.
void MoveFirst(const std::shared_ptr<VisualElement>& element, VisualElement* parent) {
  if (!element || !parent || element->Parent() == parent) return;
  element->RemoveFromHierarchy();
  parent->Insert(0, element);
}

// The code point at the start of the text and its byte length.
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (text.empty()) return {0, 0};
  if (bytes[0] < 0x80) return {bytes[0], 1};
  // The lead byte gives the sequence length, and the mask below keeps its payload bits. For E2 96
  // B6 the length is 3 and the mask 0x0F, so the value grows from 0x2 to 0x96 to 0x25B6.
  std::size_t length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : 2;
  // A sequence cut off at the end of the text yields code point 0, which is no symbol, so
  // StripLeadingSymbols stops there.
  if (length > text.size()) return {0, text.size()};
  char32_t value = bytes[0] & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (bytes[i] & 0x3F);
  return {value, length};
}

bool IsLeadingSymbol(char32_t c) {
  // The variation selectors U+FE0E and U+FE0F are nonspacing marks that the category test below
  // would miss, so they are named here. Without that, one following a triangle would stay at the
  // front of the text.
  if (c == 0x25B6 || c == 0x25B8 || c == 0x25B9 || c == 0x25BA || c == 0xFE0E || c == 0xFE0F) return true;
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_MATH_SYMBOL || category == U_MODIFIER_SYMBOL || category == U_OTHER_SYMBOL;
}

}  // namespace

HomeScreenView::HomeScreenView() = default;

void HomeScreenView::Construct(std::shared_ptr<IHomeStories> stories) { stories_ = std::move(stories); }

void HomeScreenView::BuildStoriesStrip() {
  // The strip does not exist before the first InitializeView, and a call before then does nothing.
  // Without localization the language code is passed as empty.
  if (strip_) strip_->Build(stories_.get(), Localization() ? Localization()->LanguageCode() : "");
}

std::string HomeScreenView::StripLeadingSymbols(std::string_view text) {
  if (txt::IsBlank(text)) return {};
  std::string rest = txt::Trim(text);
  // Removes one symbol at a time along with the spaces after it, so "▶ ▶ Start" becomes "Start". A
  // text made of symbols alone ends up empty, which RefreshStartButtonText answers with its
  // fallback.
  while (!rest.empty()) {
    auto [c, length] = FirstCodePoint(rest);
    if (!IsLeadingSymbol(c)) break;
    rest = txt::TrimStart(std::string_view(rest).substr(length));
  }
  return rest;
}

std::string HomeScreenView::LocalizeOr(std::string_view key, std::string_view fallback) const {
  return HomeTexts(LocalizationPtr()).LocalizeOr(key, fallback);
}

void HomeScreenView::SetLocalizedText(VisualElement* element, std::string_view key) {
  auto* text = dynamic_cast<engine::ui::TextElement*>(element);
  if (!text || !Localization()) return;
  std::string value = Localization()->GetText(key, HomeTexts::kTable);
  // A blank value, or the key itself coming back, counts as untranslated, and the text from the
  // layout stays.
  if (!txt::IsBlank(value) && value != key) text->SetText(value);
}

void HomeScreenView::Report(std::string_view name) {
  if (Analytics()) Analytics()->ReportUiAction(name);
}

// Returns false just for a missing document or root; a missing single element leaves its pointer
// null. It can run more than once, since ClearSearch calls it too when elements are not there yet.
bool HomeScreenView::InitializeView() {
  auto* document = Document();
  if (!document) {
    engine::Debug::LogError("The home screen has no UI document.");
    return false;
  }
  root_ = DocumentRoot();
  if (!root_) {
    engine::Debug::LogWarning("The home screen's UI document has no root.");
    return false;
  }
  // The shape classes are set before ArrangeForShape runs, because it reads them to choose the
  // arrangement. Near-square is set independently, so a root can carry it together with landscape
  // or portrait.
  root_->EnableInClassList(ScreenShape::LandscapeClass, ScreenShape::IsLandscape());
  root_->EnableInClassList(ScreenShape::PortraitClass, !ScreenShape::IsLandscape());
  root_->EnableInClassList(ScreenShape::NearSquareClass, ScreenShape::IsNearSquare());
  if (ScreenShape::IsNearSquare()) LiftNearSquareBlock();
  auto& r = *root_;
  version_ = r.Q<Label>(Names::Version);
  start_ = r.Q<Button>(Names::Start);
  gallery_ = r.Q<Button>(Names::Gallery);
  catalogueCard_ = r.Q<Button>(Names::CatalogueCard);
  searchField_ = r.Q<engine::ui::TextField>(Names::SearchField);
  searchHint_ = r.Q(Names::SearchHint);
  results_ = r.Q(Names::Results);
  continuePrompt_ = r.Q(Names::ContinuePrompt);
  continue_ = r.Q<Button>(Names::Continue);
  restart_ = r.Q<Button>(Names::Restart);
  quizCard_ = r.Q(Names::QuizCard);
  navButtons_.clear();
  // A button that is not found is still pushed as null, so that index i here keeps matching the
  // i-th event in Register.
  for (const auto& item : SectionNavBar::Items) navButtons_.push_back(r.Q<Button>(item.elementName));
  windowButtons_ = r.Q(Names::WindowButtons);
  minimize_ = r.Q<Button>(Names::Minimize);
  windowed_ = r.Q<Button>(Names::Windowed);
  quit_ = r.Q<Button>(Names::Quit);
  header_ = r.Q({}, Classes::Header);
  portraitScroll_ = r.Q(Names::PortraitScroll);
  widePanel_ = r.Q({}, Classes::WidePanel);
  sidePane_ = r.Q({}, Classes::SidePane);
  searchColumn_ = r.Q(Names::SearchColumn);
  cardArea_ = r.Q({}, Classes::CardArea);
  storiesSection_ = r.Q(Names::StoriesSection);
  cardBlockA_ = r.Q(Names::CardBlockA);
  cardBlockB_ = r.Q(Names::CardBlockB);
  footer_ = r.Q({}, Classes::Footer);
  portraitContent_ = r.Q({}, Classes::PortraitContent);
  if (!chips_) chips_ = std::make_unique<HomeFilterChips>(HomeTexts(LocalizationPtr()), Analytics());
  chips_->Attach(root_.get());
  // The tour is built on a reference to the chips object, so the chips must be created first and
  // must not be replaced while the tour exists.
  if (!tour_) tour_ = std::make_unique<HomeTour>(HomeTexts(LocalizationPtr()), *chips_);
  tour_->Attach(root_.get(), start_);
  if (!strip_) {
    strip_ = std::make_unique<HomeStoriesStrip>(
        Analytics(), [this](int index) { StoryChosen.Invoke(index); }, [this] { StoriesRequested.Invoke(); });
  }
  strip_->Attach(root_.get());
  ArrangeForShape();
  if (windowButtons_) {
    windowButtons_->SetPickingMode(engine::ui::PickingMode::Position);
    // Each button is raised in turn, so quit ends up frontmost of the three, and then their
    // container is raised above its own siblings.
    for (auto& button : {minimize_, windowed_, quit_}) {
      if (!button) continue;
      button->SetEnabled(true);
      button->SetPickingMode(engine::ui::PickingMode::Position);
      button->BringToFront();
    }
    windowButtons_->BringToFront();
  }
  return true;
}

void HomeScreenView::LiftNearSquareBlock() {
  auto block = root_->Q({}, Classes::NearSquareBlock);
  if (!block || block->Parent() == root_.get()) return;
  // Both ancestors are read before the block is removed, since its link to the parent is gone
  // afterwards.
  VisualElement* parent = block->Parent();
  VisualElement* grandparent = parent ? parent->Parent() : nullptr;
  block->RemoveFromHierarchy();
  root_->Add(block);
  block->SetPickingMode(engine::ui::PickingMode::Position);
  if (!parent) return;
  // The old wrapper no longer takes pointer input, so it cannot catch clicks meant for what lies
  // beneath it; once empty, it is hidden as well.
  parent->SetPickingMode(engine::ui::PickingMode::Ignore);
  if (parent->ChildCount() == 0) SetDisplay(parent, false);
  if (grandparent && grandparent != root_.get() && grandparent->ChildCount() == 1 &&
      grandparent->ElementAt(0).get() == parent) {
    grandparent->SetPickingMode(engine::ui::PickingMode::Ignore);
    SetDisplay(grandparent, false);
  }
}

VisualElement* HomeScreenView::MainContainer() const {
  // The parent of the portrait scroll is preferred over the class lookup. The result can be null,
  // and callers have to allow for that.
  if (portraitScroll_ && portraitScroll_->Parent()) return portraitScroll_->Parent();
  return root_ ? root_->Q({}, Classes::MainContainer).get() : nullptr;
}

void HomeScreenView::ArrangeForShape() {
  if (!root_) return;
  VisualElement* main = MainContainer();
  // Near-square is tested before landscape because a root can match both; in that case just the
  // header moves. Portrait, or a layout without a search column, keeps the document's own
  // arrangement.
  if (root_->ClassListContains(ScreenShape::NearSquareClass) || ScreenShape::IsNearSquare()) {
    MoveFirst(header_, main);
    return;
  }
  if (!(root_->ClassListContains(ScreenShape::LandscapeClass) || ScreenShape::IsLandscape()) || !searchColumn_) return;
  MoveUnder(searchField_, searchColumn_.get());
  MoveUnder(results_, searchColumn_.get());
  MoveFirst(header_, main);
  if (portraitScroll_ && widePanel_ && main && widePanel_->Parent() != main) {
    // The wide panel takes the scroll's place: with the scroll at index 1, the panel goes in at 1
    // and the scroll shifts to 2. If the scroll is not a direct child, the index is -1 and the
    // panel goes first.
    int index = main->IndexOf(portraitScroll_);
    widePanel_->RemoveFromHierarchy();
    main->Insert(index < 0 ? 0 : index, widePanel_);
  }
  // Hidden after the header, search field, results and wide panel have been moved, so that none of
  // them disappears along with it.
  SetDisplay(portraitScroll_.get(), false);
  if (sidePane_ && cardArea_) {
    // The scroll view is looked up by name first, so a second pass reuses the one created earlier
    // instead of adding another.
    contentScroll_ = sidePane_->Q(Names::ContentScroll);
    if (!contentScroll_) {
      auto scroll = std::make_shared<engine::ui::ScrollView>();
      scroll->SetName(std::string(Names::ContentScroll));
      scroll->AddToClassList(Names::ContentScroll);
      sidePane_->Add(scroll);
      contentScroll_ = scroll;
    }
    MoveUnder(cardArea_, contentScroll_->ContentContainer());
  }
  if (cardArea_ && storiesSection_ && quizCard_ && cardBlockA_ && cardBlockB_) {
    // Returns the named column if it sits directly under the card area, and otherwise creates it.
    // The cast gives both returns the same pointer type, which the deduced return type of a lambda
    // requires.
    auto column = [&](std::string_view name) {
      auto found = cardArea_->Q(name);
      if (found && found->Parent() == cardArea_.get()) return found;
      auto created = std::make_shared<VisualElement>();
      created->SetName(std::string(name));
      created->AddToClassList(Classes::Column);
      created->AddToClassList(std::string(name));
      cardArea_->Add(created);
      return std::static_pointer_cast<VisualElement>(created);
    };
    auto first = column(Names::ColumnA);
    auto second = column(Names::ColumnB);
    // The order of the moves sets the order within each new column: stories above block B, and the
    // quiz card above block A.
    MoveUnder(storiesSection_, first.get());
    MoveUnder(cardBlockB_, first.get());
    MoveUnder(quizCard_, second.get());
    MoveUnder(cardBlockA_, second.get());
  }
  if (footer_ && main && footer_->Parent() != main) {
    footer_->RemoveFromHierarchy();
    main->Add(footer_);
  }
}

void HomeScreenView::OnClick(const std::shared_ptr<Button>& button, std::function<void()> action) {
  if (!button) return;
  // The button is kept with its token, so Unregister can detach the handler from the very button
  // it was added to, even after the cached fields point to other elements.
  clickTokens_.push_back({button, button->Clicked().Add(std::move(action))});
}

// Expects that no handlers are attached; OnEnable calls Unregister first, as otherwise one click
// would run its action twice.
void HomeScreenView::Register() {
  for (std::size_t i = 0; i < chips_->CategoryButtons().size(); ++i) {
    auto chip = chips_->CategoryButtons()[i];
    // The handler is stored in the chip's own event, so it captures a raw pointer; a shared one
    // would make the chip keep itself alive. The chips are updated before the tour is told about
    // the pick.
    OnClick(chip, [this, raw = chip.get()] {
      chips_->OnCategoryClicked(*raw);
      tour_->OnCategoryPicked();
    });
  }
  OnClick(start_, [this] { OnStartClicked(); });
  OnClick(gallery_, [this] {
    Report("home_gallery");
    GalleryRequested.Invoke();
  });
  OnClick(catalogueCard_, [this] { CatalogueCardRequested.Invoke(); });
  if (searchField_) {
    searchCallback_ = searchField_->RegisterValueChangedCallback(
        [this](engine::ui::ChangeEvent<std::string>& event) { OnSearchValueChanged(event.NewValue()); });
  }
  for (auto& chip : chips_->ModuleButtons()) {
    OnClick(chip, [this, raw = chip.get()] {
      chips_->OnModuleClicked(*raw);
      tour_->OnModuleSwitched();
    });
  }
  OnClick(continue_, [this] {
    Report("home_continue");
    ContinueRequested.Invoke();
  });
  OnClick(restart_, [this] {
    Report("home_restart");
    RestartRequested.Invoke();
  });
  if (auto* finish = tour_->FinishButton()) {
    // The tour returns a plain pointer, while the token list needs an owning one, so it is taken
    // from the element itself.
    clickTokens_.push_back({std::static_pointer_cast<Button>(finish->shared_from_this()),
                            finish->Clicked().Add([this] { tour_->OnFinishClicked(); })});
  }
  if (auto* next = tour_->NextButton()) {
    clickTokens_.push_back({std::static_pointer_cast<Button>(next->shared_from_this()),
                            next->Clicked().Add([this] { tour_->OnNextClicked(); })});
  }
  if (Localization()) {
    // A language change has to redo the texts that are composed in code as well: the selection
    // summary, the stories strip and the current step of a running tour.
    languageToken_ = Localization()->LanguageChanged().Add([this] {
      RefreshTexts();
      chips_->RefreshSelectionSummary();
      BuildStoriesStrip();
      if (tour_->Active()) tour_->ShowTourStep();
    });
  }
  if (stories_) storiesToken_ = stories_->StoriesChanged().Add([this] { BuildStoriesStrip(); });
  // Events are paired with the navigation buttons by index, so this order must follow
  // SectionNavBar::Items, and that list must not hold more than five entries.
  std::array<engine::Event<>*, 5> navEvents = {&HomeRequested, &CatalogueRequested, &ViewerRequested,
                                               &SearchScreenRequested, &ProfileRequested};
  for (std::size_t i = 0; i < navButtons_.size(); ++i) {
    OnClick(navButtons_[i], [event = navEvents[i]] { event->Invoke(); });
  }
  OnClick(minimize_, [this] { MinimizeRequested.Invoke(); });
  OnClick(windowed_, [this] { WindowModeToggleRequested.Invoke(); });
  OnClick(quit_, [this] { QuitRequested.Invoke(); });
}

void HomeScreenView::Unregister() {
  // Tokens are cleared once removed, so a second call finds nothing to do. That matters because
  // both OnDisable and the next OnEnable call this.
  for (auto& [button, token] : clickTokens_) button->Clicked().Remove(token);
  clickTokens_.clear();
  if (searchField_ && searchCallback_) searchField_->UnregisterValueChangedCallback(searchCallback_);
  searchCallback_ = {};
  if (Localization() && languageToken_) Localization()->LanguageChanged().Remove(languageToken_);
  languageToken_ = {};
  if (stories_ && storiesToken_) stories_->StoriesChanged().Remove(storiesToken_);
  storiesToken_ = {};
}

void HomeScreenView::OnEnable() {
  ScreenView::OnEnable();
  // Must run before InitializeView, which overwrites the cached elements; the search callback has
  // to come off the old field while searchField_ still points to it.
  Unregister();
  if (!InitializeView()) return;
  if (version_) {
    std::string version = txt::Trim(engine::Application::Version());
    // When the application reports no version, the built-in number is shown with one decimal, so 3
    // reads "3.0".
    if (txt::IsBlank(version)) version = txt::ToFixed(AppConstants::GetAppVersionNumber(), 1);
    version_->SetText(std::string(kVersionPrefix) + version);
  }
  Register();
  SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::HomeItem);
  HideContinuePrompt();
  chips_->HideHint();
  chips_->LoadFilterChips();
  chips_->RefreshSelectionSummary();
  RefreshTexts();
  ClearSearch();
  ClearSearchLater();
  BuildStoriesStrip();
  // While the tour is held it is not started here; HoldTour(false) starts it later if the view is
  // still enabled.
  if (!tourHeld_) tour_->StartTourIfNeeded();
}

void HomeScreenView::HoldTour(bool held) {
  // Repeating the current state does nothing, so a running tour is not started again. Before the
  // first initialization the flag is just remembered, and OnEnable reads it.
  if (held == tourHeld_) return;
  tourHeld_ = held;
  if (!tour_ || !root_) return;
  if (held) {
    tour_->Hide();
  } else if (IsActiveAndEnabled()) {
    tour_->StartTourIfNeeded();
  }
}

void HomeScreenView::OnDisable() {
  Unregister();
  // The view can be disabled without ever having been initialized successfully, so both helpers
  // may still be null.
  if (tour_) tour_->Stop();
  if (strip_) strip_->ResetStripDrag();
  ScreenView::OnDisable();
}

void HomeScreenView::ShowScreenView() {
  ScreenView::ShowScreenView();
  ClearSearch();
  ClearSearchLater();
}

void HomeScreenView::RefreshTexts() {
  if (!Localization() || !root_) return;
  SetLocalizedText(searchHint_.get(), "home.search.hint");
  SetLocalizedText(start_.get(), kStartKey);
  // Has to follow the localized text above, which would otherwise overwrite the landscape prefix
  // added here.
  RefreshStartButtonText();
  SetLocalizedText(gallery_.get(), "home.gallery");
  SetLocalizedText(catalogueCard_.get(), "home.catalogue");
  static constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
      {"home-chooser-title", "home.chooser.title"},   {"home-summary-caption", "home.summary.caption"},
      {"home-start-hint", "home.start.hint"},         {"home-stories-title", "home.stories.title"},
      {"home-quiz-caption", "home.quiz.caption"},     {"home-catalogue-caption", "home.catalogue.caption"},
      {"home-gallery-caption", "home.gallery.caption"}, {"home-continue-title", "home.continue.title"},
      {"home-continue-yes", "home.continue.yes"},     {"home-continue-no", "home.continue.no"},
      {"chip-head", "home.chip.head"},                {"chip-arm-left", "home.chip.arm_left"},
      {"chip-arm-right", "home.chip.arm_right"},      {"chip-trunk", "home.chip.trunk"},
      {"chip-leg-left", "home.chip.leg_left"},        {"chip-leg-right", "home.chip.leg_right"},
  };
  for (const auto& [name, key] : kCaptions) SetLocalizedText(root_->Q(name).get(), key);
  for (auto& chip : chips_->ModuleButtons()) {
    // A chip whose name is not among the known module chips keeps this default and so looks up
    // "home.module.module".
    std::string_view suffix = "module";
    for (const auto& known : HomeFilterChips::ModuleChips()) {
      if (known.name == chip->Name()) suffix = known.textSuffix;
    }
    SetLocalizedText(chip.get(), "home.module." + std::string(suffix));
  }
  LocalizeViewRoot();
}

void HomeScreenView::RefreshStartButtonText() {
  if (!start_) return;
  // Leading symbols are stripped before the prefix goes on, so a symbol already in the translated
  // text does not appear behind the new one. If nothing is left, the start key is looked up again
  // with a fixed fallback.
  std::string text = StripLeadingSymbols(start_->Text());
  if (txt::IsBlank(text)) text = LocalizeOr(kStartKey, kStartFallback);
  if (ScreenShape::IsLandscape()) text = std::string(kLandscapeStartPrefix) + text;
  start_->SetText(text);
}

void HomeScreenView::ClearSearch() {
  // The search can be cleared before the view has its elements, so they are looked up on demand;
  // the checks below cover the case where that fails.
  if (!root_ || !searchField_ || !results_) InitializeView();
  // Set without notification, since a change event would run OnSearchValueChanged in the middle of
  // the reset.
  if (searchField_) searchField_->SetValueWithoutNotify("");
  SetDisplay(searchHint_.get(), true);
  if (results_) results_->Clear();
  ShowSearchResults(false);
}

void HomeScreenView::ClearSearchLater() {
  if (!root_) return;
  // The scheduled call holds the root weakly, so it does not keep a discarded tree alive and does
  // nothing once that tree is gone.
  std::weak_ptr<VisualElement> weak = root_;
  root_->Schedule().Execute([this, weak] {
    if (weak.lock()) ClearSearch();
  });
}

void HomeScreenView::OnSearchValueChanged(const std::string& raw) {
  const std::string trimmed = txt::Trim(raw);
  // The hint depends on the raw text and the search on the trimmed one: two spaces hide the hint
  // but start no search, while " hand " searches for "hand".
  SetDisplay(searchHint_.get(), raw.empty());
  if (trimmed.empty()) {
    if (results_) results_->Clear();
    ShowSearchResults(false);
    return;
  }
  // The list is made visible first; its rows arrive when a listener answers the event by calling
  // SetSearchResults.
  ShowSearchResults(true);
  SearchQueryChanged.Invoke(trimmed);
}

void HomeScreenView::ShowSearchResults(bool visible) {
  SetDisplay(results_.get(), visible);
  // In landscape the results have a column of their own: the chooser and
  // the cards beside it stay. In portrait they take the chooser's place.
  const bool landscape = (root_ && root_->ClassListContains(ScreenShape::LandscapeClass)) || ScreenShape::IsLandscape();
  if (!landscape) SetDisplay(widePanel_ ? widePanel_.get() : portraitContent_.get(), !visible);
  if (!visible) {
    // The containers are shown again whichever of them was hidden, so a change of shape while
    // results were open cannot leave one of them off.
    for (auto* element : {widePanel_.get(), sidePane_.get(), contentScroll_.get(), cardArea_.get(),
                          portraitContent_.get()}) {
      SetDisplay(element, true);
    }
  }
}

void HomeScreenView::SetSearchResults(const std::vector<HomeSearchRow>& rows) {
  if (!results_) return;
  // The list's elements are kept between keystrokes: the k-th row of every
  // result list is the same button, so a keystroke changes only the texts
  // and names that differ and adds or removes the rows past the common part.
  shownResults_.clear();
  if (rows.empty()) {
    if (!nothingFound_) {
      nothingFound_ = std::make_shared<Label>();
      nothingFound_->AddToClassList(Classes::ResultsEmpty);
    }
    nothingFound_->SetText(LocalizeOr(kNothingFoundKey, kNothingFoundFallback));
    shownResults_.push_back(nothingFound_);
  }
  std::size_t headers = 0;
  const std::string* group = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    // A header is added where the group changes, so groups A, A, B give header, two rows, header,
    // row. Rows of one group must therefore be adjacent, or its title appears twice. An empty
    // title adds no header but still ends the group before it.
    if (!group || row.GroupTitle != *group) {
      if (!row.GroupTitle.empty()) {
        if (headers == resultHeaders_.size()) {
          resultHeaders_.push_back(std::make_shared<Label>());
          resultHeaders_.back()->AddToClassList(Classes::GroupHeader);
        }
        auto& header = resultHeaders_[headers++];
        if (header->Text() != row.GroupTitle) header->SetText(row.GroupTitle);
        shownResults_.push_back(header);
      }
      group = &row.GroupTitle;
    }
    // The pool grows by at most one button per step, so comparing with its size is enough. Buttons
    // past the current row count stay in the pool for a longer list later.
    if (i == resultRows_.size()) {
      auto button = std::make_shared<Button>();
      button->SetEnableRichText(true);
      button->AddToClassList(Classes::ResultRow);
      // The row's name is the value it opens, whichever result it shows now.
      button->Clicked().Add([this, shown = button.get()] {
        // The name is copied before the event goes out, because a listener may refill the list and
        // rename this button while the value is still in use.
        const std::string value = shown->Name();
        Report(std::string(kResultEventPrefix) + value);
        SearchResultChosen.Invoke(value);
      });
      resultRows_.push_back(std::move(button));
    }
    auto& button = resultRows_[i];
    if (button->Name() != row.Value) button->SetName(row.Value);
    if (button->Text() != row.Display) button->SetText(row.Display);
    shownResults_.push_back(button);
  }
  // Children that are already in place stay; the rest are replaced.
  int keep = 0;
  const int count = results_->ChildCount();
  // With header A, row 0, row 1 on screen and header A, row 0, header B, row 1 wanted, the first
  // two stay; row 1 is removed and then header B and row 1 are added.
  while (keep < count && static_cast<std::size_t>(keep) < shownResults_.size() &&
         results_->ElementAt(keep) == shownResults_[static_cast<std::size_t>(keep)]) {
    ++keep;
  }
  // Removal runs from the end so that the remaining indices stay valid, and it finishes before
  // anything is added, since the same element may return at another position.
  for (int i = count - 1; i >= keep; --i) results_->RemoveAt(i);
  for (std::size_t i = static_cast<std::size_t>(keep); i < shownResults_.size(); ++i) results_->Add(shownResults_[i]);
}

void HomeScreenView::ShowContinuePrompt() { SetDisplay(continuePrompt_.get(), true); }

void HomeScreenView::HideContinuePrompt() { SetDisplay(continuePrompt_.get(), false); }

void HomeScreenView::SetQuizItems(const std::vector<HomeQuizRow>& rows) {
  if (!quizCard_) return;
  // Earlier items are found by class and removed, so repeated calls replace the rows instead of
  // piling them up, and the card's other content stays.
  for (auto name : {Classes::QuizCleanup, Classes::QuizItem}) {
    for (auto& element : quizCard_->Query({}, name)) element->RemoveFromHierarchy();
  }
  if (rows.empty()) {
    SetDisplay(quizCard_.get(), false);
    return;
  }
  SetDisplay(quizCard_.get(), true);
  auto metaLine = [](const std::string& text, bool withDot) {
    auto line = std::make_shared<VisualElement>();
    line->AddToClassList(Classes::QuizMetaLine);
    if (withDot) {
      auto dot = std::make_shared<VisualElement>();
      dot->AddToClassList(Classes::QuizDot);
      line->Add(dot);
    }
    auto label = std::make_shared<Label>();
    label->SetText(text);
    label->AddToClassList(Classes::QuizMetaText);
    line->Add(label);
    return line;
  };
  for (const auto& row : rows) {
    auto item = std::make_shared<Button>();
    item->SetName(std::string(Names::QuizItemPrefix) + row.QuizId);
    item->SetText("");
    item->AddToClassList(Classes::QuizItem);
    // The id is captured by value because the rows belong to the caller and may be gone by the
    // time of the click.
    item->Clicked().Add([this, id = row.QuizId] { QuizChosen.Invoke(id); });
    auto body = std::make_shared<VisualElement>();
    body->AddToClassList(Classes::QuizBody);
    auto title = std::make_shared<Label>();
    title->SetText(row.Title);
    title->AddToClassList(Classes::QuizTitle);
    body->Add(title);
    auto meta = std::make_shared<VisualElement>();
    meta->AddToClassList(Classes::QuizMeta);
    meta->Add(metaLine(row.ProgressText, false));
    meta->Add(metaLine(row.TimeText, true));
    body->Add(meta);
    item->Add(body);
    auto trailing = std::make_shared<Label>();
    trailing->SetText(std::string(kQuizTrailingText));
    trailing->AddToClassList(Classes::QuizTrailing);
    item->Add(trailing);
    quizCard_->Add(item);
  }
}

void HomeScreenView::OnStartClicked() {
  // Without a module there is nothing to open, so the hint is shown and no start event goes out.
  if (!chips_->AnyModuleChipOn()) {
    Report("home_start_without_modules");
    chips_->ShowHint();
    return;
  }
  // A running tour is finished before the event, since a listener may leave this screen while
  // handling it.
  if (tour_->Active()) tour_->FinishTour();
  const std::string keys = chips_->BuildStartKeySet();
  engine::Debug::Log("Home start: regions " + txt::Join(chips_->Selection(), ",") + "; primary " +
                     chips_->Primary() + "; modules " + txt::Join(chips_->ModulesOn(), ",") + "; keys " + keys);
  Report("home_start");
  StartRequested.Invoke(keys);
}

}  // namespace velmora

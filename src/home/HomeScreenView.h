/*
 * Declares a view that sends the user's actions out as events and takes the data to show through
 * its setter methods. Query text leaves with SearchQueryChanged and comes back as finished
 * HomeSearchRow values through SetSearchResults, so the view holds no search data of its own. The
 * chips, the tour and the stories strip are separate objects that the view owns and lends out by
 * reference. The stories service is handed in through Construct, apart from the constructor, which
 * takes no arguments.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "home/HomeFilterChips.h"
#include "home/HomeQuizRow.h"
#include "home/HomeSearch.h"
#include "home/HomeStoriesStrip.h"
#include "home/IHomeStories.h"
#include "home/HomeTour.h"
#include "ui/screens/ScreenView.h"
#include "ui/layout/WindowButtons.h"

namespace velmora {

// The home screen's view: the search field and its results, the region and
// module chips with the start button (HomeFilterChips), the continue
// prompt, the quiz card, the section buttons, the window buttons, the
// version label and the first-start tour (HomeTour). It turns clicks into
// the events below and never calls a service; the presenter fills it.
class HomeScreenView : public ScreenView {
 public:
  // Element names are matched as exact text when a tree is searched, so each string has to equal
  // the name its element carries; a misspelt one still compiles and shows only as a lookup that
  // finds nothing.
  struct Names {
    static constexpr std::string_view Version = "home-version";
    static constexpr std::string_view Start = "home-start";
    static constexpr std::string_view Gallery = "home-gallery";
    static constexpr std::string_view CatalogueCard = "home-catalogue-card";
    static constexpr std::string_view SearchField = "home-search-field";
    static constexpr std::string_view SearchHint = "home-search-hint";
    static constexpr std::string_view Results = "home-search-results";
    static constexpr std::string_view ContinuePrompt = "home-continue";
    static constexpr std::string_view Continue = "home-continue-yes";
    static constexpr std::string_view Restart = "home-continue-no";
    static constexpr std::string_view QuizCard = "home-quiz-card";
    // The window's buttons, placed in the header (the shared group's names).
    static constexpr std::string_view WindowButtons = velmora::WindowButtons::GroupName;
    // These three reuse the shared group's own constants instead of repeating the text, so a
    // changed value in WindowButtons reaches this view by itself.
    static constexpr std::string_view Minimize = velmora::WindowButtons::MinimizeName;
    static constexpr std::string_view Windowed = velmora::WindowButtons::ToggleName;
    static constexpr std::string_view Quit = velmora::WindowButtons::QuitName;
    static constexpr std::string_view PortraitScroll = "home-portrait-scroll";
    static constexpr std::string_view SearchColumn = "home-search-column";
    static constexpr std::string_view ContentScroll = "home-content-scroll";
    static constexpr std::string_view StoriesSection = "home-stories";
    static constexpr std::string_view CardBlockA = "home-card-a";
    static constexpr std::string_view CardBlockB = "home-card-b";
    static constexpr std::string_view ColumnA = "home-column-a";
    static constexpr std::string_view ColumnB = "home-column-b";
    static constexpr std::string_view QuizItemPrefix = "home-quiz-";
  };
  struct Classes {
    static constexpr std::string_view Header = "home-header";
    static constexpr std::string_view MainContainer = "home-main";
    static constexpr std::string_view WidePanel = "home-wide-panel";
    static constexpr std::string_view SidePane = "home-side-pane";
    static constexpr std::string_view CardArea = "home-card-area";
    static constexpr std::string_view Footer = "home-footer";
    static constexpr std::string_view PortraitContent = "home-portrait-content";
    static constexpr std::string_view NearSquareBlock = "home-near-square-block";
    static constexpr std::string_view Column = "home-column";
    static constexpr std::string_view GroupHeader = "home-result-header";
    static constexpr std::string_view ResultRow = "home-result-row";
    static constexpr std::string_view ResultsEmpty = "home-results-empty";
    static constexpr std::string_view QuizItem = "home-quiz-item";
    static constexpr std::string_view QuizCleanup = "home-quiz-generated";
    static constexpr std::string_view QuizBody = "home-quiz-body";
    static constexpr std::string_view QuizTitle = "home-quiz-title";
    static constexpr std::string_view QuizMeta = "home-quiz-meta";
    static constexpr std::string_view QuizMetaLine = "home-quiz-meta-line";
    static constexpr std::string_view QuizDot = "home-quiz-dot";
    static constexpr std::string_view QuizMetaText = "home-quiz-meta-text";
    static constexpr std::string_view QuizTrailing = "home-quiz-trailing";
  };
  // Shown at the top of the result list when a query finds nothing.
  static constexpr std::string_view kNothingFoundKey = "home.search.nothing";
  static constexpr std::string_view kNothingFoundFallback = "Nothing was found";
  static constexpr std::string_view kStartKey = "home.start";
  static constexpr std::string_view kStartFallback = "Open the 3D model";
  // Ends in two spaces, so text joined directly after it is already set apart from the glyph.
  static constexpr std::string_view kLandscapeStartPrefix = "▶  ";
  static constexpr std::string_view kVersionPrefix = "v";
  static constexpr std::string_view kResultEventPrefix = "home_search_result_";
  static constexpr std::string_view kQuizTrailingText = "›";

  engine::Event<> ProfileRequested;
  engine::Event<> ViewerRequested;
  engine::Event<> HomeRequested;
  engine::Event<> CatalogueRequested;
  engine::Event<> CatalogueCardRequested;
  engine::Event<> SearchScreenRequested;
  // The string events pass a reference, so a handler that needs the text after it returns has to
  // copy it.
  engine::Event<const std::string&> SearchQueryChanged;
  engine::Event<const std::string&> SearchResultChosen;
  engine::Event<> QuitRequested;
  engine::Event<const std::string&> StartRequested;
  engine::Event<> MinimizeRequested;
  engine::Event<> WindowModeToggleRequested;
  engine::Event<> StoriesRequested;
  // HomeStoriesStrip reports a chosen story as the zero-based place of its card in the list of the
  // last Build, not as an identifier: the third card gives 2.
  engine::Event<int> StoryChosen;
  engine::Event<> ContinueRequested;
  engine::Event<> RestartRequested;
  engine::Event<const std::string&> QuizChosen;
  engine::Event<> GalleryRequested;

  HomeScreenView();

  using Deps = engine::Inject<engine::InjectOptional<IHomeStories>>;
  // The dependency is declared optional, so a missing stories service has to be expected.
  // HomeStoriesStrip::Build takes a null service as an empty list and hides its section.
  void Construct(std::shared_ptr<IHomeStories> stories);

  void OnEnable() override;
  void OnDisable() override;
  void ShowScreenView() override;

  // Show goes through the ShowScreenView override declared above, while Hide uses HideScreenView
  // from the base class, which this class does not override.
  void Show() { ShowScreenView(); }
  void Hide() { HideScreenView(); }
  void ClearSearch();
  void ClearSearchLater();
  // HomeSearch gives at most 150 rows, with the highlight markup already in Display. An empty
  // query and a query without a match both give an empty list, so the rows alone do not tell the
  // two cases apart.
  void SetSearchResults(const std::vector<HomeSearchRow>& rows);
  void ShowContinuePrompt();
  void HideContinuePrompt();
  void SetQuizItems(const std::vector<HomeQuizRow>& rows);
  // While held (the loading overlay covers the screen) the first-start tour
  // waits; it starts when let go.
  void HoldTour(bool held);

  // Drops arrow glyphs, variation selectors and symbols from the start.
  static std::string StripLeadingSymbols(std::string_view text);

  // The three accessors dereference their pointers without a check, so they may be used only once
  // the parts exist. The view stays the owner, and a reference must not outlive it.
  HomeFilterChips& Chips() { return *chips_; }
  HomeTour& Tour() { return *tour_; }
  HomeStoriesStrip& Stories() { return *strip_; }
  // The strip's own Build returns early while no area is attached, so HomeStoriesStrip::Attach has
  // to come first for cards to appear.
  void BuildStoriesStrip();

 private:
  bool InitializeView();
  void LiftNearSquareBlock();
  void ArrangeForShape();
  void RefreshTexts();
  void RefreshStartButtonText();
  void OnSearchValueChanged(const std::string& raw);
  void ShowSearchResults(bool visible);
  void OnStartClicked();
  void Register();
  void Unregister();
  void SetLocalizedText(engine::ui::VisualElement* element, std::string_view key);
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  void OnClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void Report(std::string_view name);
  engine::ui::VisualElement* MainContainer() const;

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Label> version_;
  std::shared_ptr<engine::ui::Button> start_, gallery_, catalogueCard_, continue_, restart_;
  std::shared_ptr<engine::ui::TextField> searchField_;
  std::shared_ptr<engine::ui::VisualElement> searchHint_, results_, continuePrompt_, quizCard_;
  std::shared_ptr<engine::ui::VisualElement> windowButtons_;
  std::shared_ptr<engine::ui::Button> minimize_, windowed_, quit_;
  std::shared_ptr<engine::ui::VisualElement> header_, portraitScroll_, widePanel_, sidePane_, searchColumn_, cardArea_;
  std::shared_ptr<engine::ui::VisualElement> storiesSection_, cardBlockA_, cardBlockB_, footer_, portraitContent_;
  std::shared_ptr<engine::ui::VisualElement> contentScroll_;
  std::vector<std::shared_ptr<engine::ui::Button>> navButtons_;
  // The elements of the result list, kept for the next keystroke: a row
  // button per place, the group headers, the "nothing found" line, and what
  // the list shows now.
  std::vector<std::shared_ptr<engine::ui::Button>> resultRows_;
  std::vector<std::shared_ptr<engine::ui::Label>> resultHeaders_;
  std::shared_ptr<engine::ui::Label> nothingFound_;
  // Held as plain elements because rows, headers and the empty line can all stand in this list.
  std::vector<std::shared_ptr<engine::ui::VisualElement>> shownResults_;
  // Each token sits beside its button, and the shared pointer keeps that button alive until the
  // entry is dropped.
  std::vector<std::pair<std::shared_ptr<engine::ui::Button>, engine::EventToken>> clickTokens_;
  engine::ui::CallbackId searchCallback_{};
  engine::EventToken languageToken_;
  std::unique_ptr<HomeFilterChips> chips_;
  std::unique_ptr<HomeTour> tour_;
  bool tourHeld_ = false;
  // The strip puts its own address into element callbacks, so it has to stay in place while those
  // elements can still fire; the unique pointer keeps that address fixed.
  std::unique_ptr<HomeStoriesStrip> strip_;
  std::shared_ptr<IHomeStories> stories_;
  // Declared after stories_, so it is destroyed first, while the service is still held.
  engine::EventToken storiesToken_;
};

}  // namespace velmora

/*
 * Declares a view that sits between the search screen's UI document and the code that fills it.
 * Names, style classes and text keys are compile-time constants. User input leaves through four
 * events, and results come in through the public methods that clear, add and set the state. The
 * three tabs are spread over parallel arrays, so one index joins a tab's element name, text key,
 * fallback, button and token. Elements are held by shared pointer, next to the callback id and
 * event tokens of their registrations.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/VisualElement.h"
#include "settings_tools/search/SearchFilterMode.h"
#include "ui/layout/KeyboardAvoider.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
// Naming these types is enough here, because the header only holds shared pointers to them. A
// source file that calls into a button, label or field needs the full header.
class Button;
class Label;
class TextField;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The search screen: one search field, three filter tabs, a result list
// with a header and highlighted rows, and the empty state. It raises
// QueryChanged on every change of the field (no delay), FilterChanged when
// another tab is chosen, CloseRequested and ResultChosen(group key, item
// key); the presenter fills it. The result list lives in the results panel
// in landscape layouts and in the portrait host otherwise. While the
// on-screen keyboard is up the title slides away.
class SearchScreenView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view ResultsPanelClass = "search-results-panel";
    static constexpr std::string_view SearchBox = "search-box";
    static constexpr std::string_view PortraitHostClass = "search-portrait-host";
    static constexpr std::string_view PortraitAnchorClass = "search-portrait-anchor";
    static constexpr std::string_view DecorationClass = "search-decoration";
    static constexpr std::string_view Title = "screen-title";
    static constexpr std::string_view EmptyLabel = "search-empty";
    static constexpr std::string_view Field = "search-field";
    static constexpr std::string_view PlaceholderClass = "search-placeholder";
    static constexpr std::string_view Close = "back-button";
    static constexpr std::string_view ResultList = "search-results";
    // The position is the tab's index. TabKeys, TabFallbacks, tabs_ and tabTokens_ have the same
    // length, and a new or moved tab has to change in all of them.
    static constexpr std::array<std::string_view, 3> Tabs = {"search-tab-0", "search-tab-1", "search-tab-2"};
  };
  struct Classes {
    static constexpr std::string_view Typing = "search-results-panel--typing";
    static constexpr std::string_view Rows = "search-results-panel--rows";
    static constexpr std::string_view NoResults = "search-results-panel--empty";
    static constexpr std::string_view Keyboard = "search--keyboard";
    static constexpr std::string_view BoxActive = "search-box--active";
    static constexpr std::string_view BoxRows = "search-box--rows";
    static constexpr std::string_view TabSelected = "search-tab--selected";
    // The same classes as the home screen's and the main viewer's result lists.
    static constexpr std::string_view Row = "search-result-row";
    static constexpr std::string_view Header = "search-result-header";
    static constexpr std::string_view DecorationDark = "search-decoration--dark";
  };
  struct Texts {
    static constexpr std::string_view TitleKey = "search.title";
    static constexpr std::string_view PlaceholderKey = "search.placeholder";
    static constexpr std::string_view TitleFallback = "Search";
    static constexpr std::string_view EmptyKey = "search.empty";
    static constexpr std::string_view EmptyFallback = "Nothing was found";
    // Tab 0's key is also the results header's.
    static constexpr std::array<std::string_view, 3> TabKeys = {"search.tab.all", "search.tab.lessons",
                                                                "search.tab.stories"};
    // Paired with TabKeys by index: "search.tab.lessons" and "Lessons" both stand at 1. Reordering
    // one array alone would give a tab another tab's fallback.
    static constexpr std::array<std::string_view, 3> TabFallbacks = {"Structures", "Lessons", "Stories"};
  };
  static constexpr float KeyboardOffsetLandscape = 130.0f;
  static constexpr float KeyboardOffsetPortrait = 85.0f;
  // A signed offset. Covering 120 units in 0.18 s makes an average of about 667 units a second.
  static constexpr float TitleSlideDistance = -120.0f;
  static constexpr float TitleSlideSeconds = 0.18f;

  using Deps = engine::Inject<engine::InjectOptional<INavigationService>>;
  // Navigation is injected as optional, so the pointer may be null.
  void Construct(std::shared_ptr<INavigationService> navigation);

  engine::Event<std::string> QueryChanged;
  engine::Event<SearchFilterMode> FilterChanged;
  engine::Event<> CloseRequested;
  // Both arguments are strings, so swapping the group key and the item key would still compile.
  // The order here is the same as in AddResultRow.
  engine::Event<std::string, std::string> ResultChosen;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowScreenView() override;

  void ClearResults();
  void AddResultHeader(std::string_view text);
  // The keys are taken by value, so they can be moved into whatever the row keeps. The text is a
  // view and has to stay valid at least for the length of the call.
  void AddResultRow(std::string_view text, std::string groupKey, std::string itemKey);
  void ShowNoResults();
  void ResetIfEmpty();
  // The three flags are separate arguments, so the signature itself does not make them exclude
  // each other; the caller picks the combination.
  void SetResultState(bool typing, bool rows, bool noResults);
  bool HasQueryText() const;
  void SetQueryText(std::string_view text);

  SearchFilterMode FilterMode() const { return filterMode_; }
  // Returns a reference to the member, which is null until the elements have been looked up. Copy
  // the pointer to keep the element beyond the view.
  const std::shared_ptr<engine::ui::VisualElement>& ResultList() const { return resultList_; }
  const std::shared_ptr<engine::ui::TextField>& Field() const { return field_; }

 private:
  void LookUpElements();
  void PlaceResultList();
  void ShowFilterMode();
  void ApplyTexts();
  void ApplyDecorationTheme(int theme);
  void AttachKeyboardAvoider();
  void DetachKeyboardAvoider();
  void OnKeyboardShown(bool shown);
  void OnFieldChanged(const std::string& value);
  void OnTabClicked(int index);
  void ShowTitleAtOnce();
  void SetKeyboardClasses(bool on);
  void UpdatePlaceholder();
  void Reset();
  void Unregister();

  // Weak, so the view does not extend the service's life; it has to be locked and tested before
  // each use.
  std::weak_ptr<INavigationService> navigation_;
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> resultsPanel_;
  std::shared_ptr<engine::ui::VisualElement> searchBox_;
  std::shared_ptr<engine::ui::VisualElement> portraitHost_;
  std::shared_ptr<engine::ui::VisualElement> portraitAnchor_;
  std::shared_ptr<engine::ui::VisualElement> decoration_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Label> emptyLabel_;
  std::shared_ptr<engine::ui::TextField> field_;
  std::shared_ptr<engine::ui::Label> placeholder_;
  std::shared_ptr<engine::ui::Button> close_;
  std::shared_ptr<engine::ui::VisualElement> resultList_;
  std::array<std::shared_ptr<engine::ui::Button>, 3> tabs_{};
  // Owned by this view alone and null until one is created.
  std::unique_ptr<KeyboardAvoider> keyboard_;
  engine::CoroutineHandle titleAnimation_;
  SearchFilterMode filterMode_ = SearchFilterMode::All;
  // The document root the section bar was installed on.
  const engine::ui::VisualElement* navBarRoot_ = nullptr;

  // The field's value callback is tracked by an id, while the buttons and the theme use event
  // tokens, so the two are not interchangeable.
  engine::ui::CallbackId fieldCallback_{};
  engine::EventToken closeToken_{};
  std::array<engine::EventToken, 3> tabTokens_{};
  engine::EventToken themeToken_{};
};

}  // namespace velmora

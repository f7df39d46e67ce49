#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "sections/EntryRowElement.h"
#include "sections/SectionRecord.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace velmora::sections {

// One catalogue section: caption and title, the continue card, the entry
// rows with pictures, progress and record markers, a footer note, pager dots
// for the sections and the section bar. A horizontal swipe of 40 px or more
// on a swipe area asks for the neighbouring section; a click on the pager
// for the section of the nearest dot.
class SectionPanelView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view Caption = "section-caption";
    static constexpr std::string_view Title = "section-title";
    static constexpr std::string_view Continue = "section-continue";
    static constexpr std::string_view ContinueText = "section-continue-text";
    static constexpr std::string_view ContinueTitle = "section-continue-title";
    static constexpr std::string_view ContinuePercent = "section-continue-percent";
    static constexpr std::string_view Rows = "section-rows";
    // The same name as the section info screen's back button.
    static constexpr std::string_view Back = "back-button";
    static constexpr std::string_view SwipeArea = "section-swipe";
    static constexpr std::string_view SwipeAreaClass = "section-swipe-area";
    static constexpr std::string_view Pager = "section-pager";
    static constexpr std::string_view PagerDotClass = "section-pager__dot";
    static constexpr std::string_view MovableClass = "section-movable";
  };
  struct Classes {
    static constexpr std::string_view Footer = "section-footer";
    static constexpr std::string_view FooterText = "section-footer__text";
    static constexpr std::string_view Loading = "section-loading";
    static constexpr std::string_view ActiveDot = "section-pager__dot--active";
  };
  static constexpr std::string_view FooterFallback = "Lessons open in the 3D viewer with narration.";
  static constexpr std::string_view LoadingFallback = "Loading…";
  static constexpr float SwipeDistance = 40.0f;

  engine::Event<> BackClicked;
  engine::Event<std::string> EntryClicked;
  engine::Event<int> SectionStepRequested;
  // A click on the pager: the index of the section whose dot is nearest.
  engine::Event<int> SectionChosen;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavCatalogClicked;
  engine::Event<> NavViewerClicked;
  engine::Event<> NavSearchClicked;
  engine::Event<> NavProfileClicked;

  void OnEnable() override;
  void OnDisable() override;

  void ShowLoading(std::string_view caption, std::string_view title, std::string_view loadingText, int index,
                   int count);
  void Apply(const SectionRecord& record);
  void SetContinue(std::string_view text, const std::optional<EntryRow>& row);
  void SetRows(const std::vector<EntryRow>* rows);
  void ClearRows();
  void SetPager(int index, int count);
  void SetMarkedItems(const IdSet& ids);
  void SetRowCompleted(std::string_view id, bool completed);
  // Landscape, portrait and near-square classes; true when landscape.
  bool ApplyLayoutClasses(engine::ui::VisualElement& root);

  // A click on the pager at a horizontal panel position: raises
  // SectionChosen with the shown dot nearest to it.
  void OnPagerClicked(float x);

  // Swipe handlers (also called by the pointer callbacks).
  void OnSwipeDown(int pointerId, float x, engine::ui::VisualElement* target);
  void OnSwipeUp(int pointerId, float x);
  void OnSwipeCancel(int pointerId);

  const std::vector<std::shared_ptr<engine::ui::VisualElement>>& RowElements() const { return rowElements_; }

 private:
  void Unregister();
  void RegisterSwipeArea(const std::shared_ptr<engine::ui::VisualElement>& area);
  void ReleaseSwipe();
  SectionsTexts Texts() const { return SectionsTexts(LocalizationPtr()); }

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Label> caption_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Button> continue_;
  std::shared_ptr<engine::ui::Label> continueText_;
  std::shared_ptr<engine::ui::Label> continueTitle_;
  std::shared_ptr<engine::ui::Label> continuePercent_;
  std::shared_ptr<engine::ui::VisualElement> rows_;
  std::shared_ptr<engine::ui::VisualElement> pager_;
  engine::ui::CallbackId pagerClick_{};
  std::vector<std::shared_ptr<engine::ui::VisualElement>> rowElements_;
  std::vector<std::pair<std::shared_ptr<engine::ui::VisualElement>, std::vector<engine::ui::CallbackId>>> swipeAreas_;
  std::vector<std::pair<std::shared_ptr<engine::ui::Button>, engine::EventToken>> buttons_;
  std::string footerText_ = std::string(FooterFallback);
  int activePointer_ = -1;
  float downX_ = 0.0f;
  engine::ui::VisualElement* captured_ = nullptr;
};

}  // namespace velmora::sections

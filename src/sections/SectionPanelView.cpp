/*
 * Connects one section's screen to its UI elements: they are looked up when the view is enabled,
 * filled from a record, and their clicks and swipes are turned into events for whoever listens.
 * OnEnable has to run before the filling methods, because these skip elements that were not found.
 * ShowLoading and Apply both replace the rows, and Apply passes the record's parts on to the
 * continue card, the rows and the pager. Later calls that mark or complete a row find it by the id
 * string in its user data.
 */
#include "sections/SectionPanelView.h"

#include <cmath>

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "sections/CardElements.h"
#include "settings_tools/ElementDisplay.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::sections {

namespace text = engine::text;
using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

void SectionPanelView::OnEnable() {
  ScreenView::OnEnable();
  // Drops handlers left by an earlier enable, so a second OnEnable without a disable between does
  // not make one click raise its event twice.
  Unregister();
  root_ = DocumentRoot();
  if (!root_) return;
  ApplyLayoutClasses(*root_);
  caption_ = root_->Q<Label>(Names::Caption);
  title_ = root_->Q<Label>(Names::Title);
  continue_ = root_->Q<Button>(Names::Continue);
  continueText_ = root_->Q<Label>(Names::ContinueText);
  continueTitle_ = root_->Q<Label>(Names::ContinueTitle);
  continuePercent_ = root_->Q<Label>(Names::ContinuePercent);
  rows_ = root_->Q(Names::Rows);
  // The area is looked up by name and by class; when both find the same element, RegisterSwipeArea
  // takes it only once.
  RegisterSwipeArea(root_->Q(Names::SwipeArea));
  RegisterSwipeArea(root_->Q({}, Names::SwipeAreaClass));
  pager_ = root_->Q(Names::Pager);
  if (pager_) {
    pagerClick_ = pager_->RegisterCallback<engine::ui::ClickEvent>(
        [this](engine::ui::ClickEvent& event) { OnPagerClicked(event.Position().x); });
  }
  SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::CatalogueItem);
  std::pair<std::string_view, engine::Event<>*> nav[] = {{SectionNavBar::HomeItem, &NavHomeClicked},
                                                         {SectionNavBar::CatalogueItem, &NavCatalogClicked},
                                                         {SectionNavBar::ViewerItem, &NavViewerClicked},
                                                         {SectionNavBar::SearchItem, &NavSearchClicked},
                                                         {SectionNavBar::ProfileItem, &NavProfileClicked},
                                                         {Names::Back, &BackClicked}};
  // The handler copies a pointer to an event member of this view, so it does not depend on the
  // local array that ends with this method.
  for (auto [name, event] : nav) {
    if (auto button = root_->Q<Button>(name)) {
      auto token = button->Clicked().Add([event] { event->Invoke(); });
      buttons_.emplace_back(std::move(button), token);
    }
  }
  // The id is read at the moment of the click, so SetContinue can change the target without
  // subscribing again. A missing or blank id raises nothing.
  if (continue_) {
    buttons_.emplace_back(continue_, continue_->Clicked().Add([this] {
      if (const auto* id = std::any_cast<std::string>(&continue_->UserData()); id && !text::IsBlank(*id)) {
        EntryClicked.Invoke(*id);
      }
    }));
  }
}

void SectionPanelView::OnDisable() {
  ClearRows();
  Unregister();
  ScreenView::OnDisable();
}

// Each token or callback id is kept beside the element that issued it, since it can only be
// removed there. A repeated call finds empty lists and does nothing more. A swipe in progress is
// forgotten, so its later release is ignored.
void SectionPanelView::Unregister() {
  for (auto& [button, token] : buttons_) button->Clicked().Remove(token);
  buttons_.clear();
  if (pager_ && pagerClick_) pager_->UnregisterCallback(pagerClick_);
  pager_.reset();
  pagerClick_ = {};
  for (auto& [area, ids] : swipeAreas_) {
    for (auto id : ids) area->UnregisterCallback(id);
  }
  swipeAreas_.clear();
  activePointer_ = -1;
  captured_ = nullptr;
}

// On a near-square screen the movable element is also put directly under the root. A repeated call
// finds it there already and leaves the tree alone.
bool SectionPanelView::ApplyLayoutClasses(VisualElement& root) {
  const bool landscape = ScreenShape::IsLandscape();
  const bool nearSquare = ScreenShape::IsNearSquare();
  root.EnableInClassList(ScreenShape::LandscapeClass, landscape);
  root.EnableInClassList(ScreenShape::PortraitClass, !landscape);
  root.EnableInClassList(ScreenShape::NearSquareClass, nearSquare);
  if (!nearSquare) return landscape;
  auto movable = root.Q({}, Names::MovableClass);
  if (!movable || movable->Parent() == &root) return landscape;
  auto* formerParent = movable->Parent();
  // The local shared pointer keeps the element alive between leaving its old parent and joining
  // the root.
  movable->RemoveFromHierarchy();
  movable->SetPickingMode(engine::ui::PickingMode::Position);
  root.Add(movable);
  if (formerParent) {
    formerParent->SetPickingMode(engine::ui::PickingMode::Ignore);
    if (formerParent->ChildCount() == 0) ElementDisplay::Show(formerParent, false);
    auto* grandParent = formerParent->Parent();
    if (grandParent && grandParent != &root && grandParent->ChildCount() == 1) {
      grandParent->SetPickingMode(engine::ui::PickingMode::Ignore);
      ElementDisplay::Show(grandParent, false);
    }
  }
  return landscape;
}

// Compares the click with the horizontal centre of each shown dot. With centres at 100, 120 and
// 140, a click at 128 gives distances 28, 8 and 12, so index 1 is raised. Hidden dots are skipped
// but still counted, which keeps the index equal to the dot's position in the query.
void SectionPanelView::OnPagerClicked(float x) {
  if (!root_) return;
  int nearest = -1;
  float best = 0;
  auto dots = root_->Query({}, Names::PagerDotClass);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (!ElementDisplay::IsShown(dots[i].get())) continue;
    const auto bound = dots[i]->WorldBound();
    const float distance = std::fabs(bound.x + bound.width / 2 - x);
    // The first shown dot is taken whatever its distance; after that only a strictly smaller one
    // wins, so a tie keeps the earlier dot.
    if (nearest < 0 || distance < best) {
      nearest = static_cast<int>(i);
      best = distance;
    }
  }
  if (nearest >= 0) SectionChosen.Invoke(nearest);
}

void SectionPanelView::RegisterSwipeArea(const std::shared_ptr<VisualElement>& area) {
  if (!area) return;
  for (const auto& [known, ids] : swipeAreas_) {
    if (known == area) return;
  }
  std::vector<engine::ui::CallbackId> ids;
  ids.push_back(area->RegisterCallback<engine::ui::PointerDownEvent>([this](auto& e) {
    OnSwipeDown(e.PointerId(), e.Position().x, e.CurrentTarget());
  }));
  ids.push_back(area->RegisterCallback<engine::ui::PointerUpEvent>(
      [this](auto& e) { OnSwipeUp(e.PointerId(), e.Position().x); }));
  ids.push_back(
      area->RegisterCallback<engine::ui::PointerCancelEvent>([this](auto& e) { OnSwipeCancel(e.PointerId()); }));
  swipeAreas_.emplace_back(area, std::move(ids));
}

void SectionPanelView::OnSwipeDown(int pointerId, float x, VisualElement* target) {
  // One pointer owns the swipe; a second finger is ignored until the first is released or
  // cancelled.
  if (activePointer_ >= 0) return;
  activePointer_ = pointerId;
  downX_ = x;
  if (target) {
    captured_ = target;
    // With the pointer captured, a release outside the area still reaches the handlers and ends
    // the swipe.
    target->CapturePointer(pointerId);
  }
}

void SectionPanelView::ReleaseSwipe() {
  // Needs the pointer id, so it must run before the reset below. The capture may already be gone,
  // hence the check.
  if (captured_ && captured_->HasPointerCapture(activePointer_)) captured_->ReleasePointer(activePointer_);
  captured_ = nullptr;
  activePointer_ = -1;
  downX_ = 0.0f;
}

void SectionPanelView::OnSwipeUp(int pointerId, float x) {
  if (activePointer_ < 0 || pointerId != activePointer_) return;
  // Measured before ReleaseSwipe, which sets downX_ to zero. Down at 200 and up at 150 gives -50,
  // a step of 1; a move of 39 either way raises nothing. The swipe is released before the event,
  // so a listener meets a view ready for the next one.
  const float distance = x - downX_;
  ReleaseSwipe();
  if (std::fabs(distance) >= SwipeDistance) SectionStepRequested.Invoke(distance < 0 ? 1 : -1);
}

void SectionPanelView::OnSwipeCancel(int pointerId) {
  if (activePointer_ < 0 || pointerId != activePointer_) return;
  ReleaseSwipe();
}

void SectionPanelView::ShowLoading(std::string_view caption, std::string_view title, std::string_view loadingText,
                                   int index, int count) {
  if (caption_) caption_->SetText(std::string(caption));
  if (title_) title_->SetText(std::string(title));
  ClearRows();
  if (continue_) {
    ElementDisplay::Show(continue_.get(), false);
    // Without its id the card can no longer open the entry of the previous section.
    continue_->SetUserData({});
  }
  if (rows_) {
    // This label is not in rowElements_; it goes when the next ClearRows empties the container.
    rows_->Add(CardElements::Label(text::IsBlank(loadingText) ? LoadingFallback : loadingText, Classes::Loading));
  }
  SetPager(index, count);
}

void SectionPanelView::Apply(const SectionRecord& record) {
  // Set before SetRows, which reads it for the footer. Later direct calls to SetRows reuse the
  // same text.
  footerText_ = text::IsBlank(record.FooterText) ? std::string(FooterFallback) : record.FooterText;
  if (caption_) caption_->SetText(record.Caption);
  if (title_) title_->SetText(record.Title);
  SetContinue(record.ContinueText, record.ContinueRow);
  SetRows(&record.Rows);
  SetPager(record.Index, record.Count);
}

// A missing row or a blank id hides the card and empties its user data. The row is dereferenced
// only after that check.
void SectionPanelView::SetContinue(std::string_view caption, const std::optional<EntryRow>& row) {
  if (!continue_) return;
  const bool shown = row && !text::IsBlank(row->Id());
  ElementDisplay::Show(continue_.get(), shown);
  continue_->SetUserData(shown ? std::any(row->Id()) : std::any());
  if (!shown) return;
  if (continueText_) continueText_->SetText(std::string(caption));
  if (continueTitle_) continueTitle_->SetText(row->Subtitle());
  if (continuePercent_) continuePercent_->SetText(EntryRowElement::PercentText(row->ProgressPercent()));
}

// A null list, an empty one, or one whose ids are all blank leaves the container empty, without a
// footer.
void SectionPanelView::SetRows(const std::vector<EntryRow>* rows) {
  if (!rows_) return;
  ClearRows();
  if (!rows) return;
  const auto texts = Texts();
  for (const auto& row : *rows) {
    if (text::IsBlank(row.Id())) continue;
    auto element = EntryRowElement::Build(row, EntryRowElement::Classes::Status, texts,
                                          [this](const std::string& id) { EntryClicked.Invoke(id); });
    // Stored as a copy of the pointer before the move below hands the original to the container.
    rowElements_.push_back(element);
    rows_->Add(std::move(element));
  }
  if (rowElements_.empty()) return;
  auto footer = CardElements::Element(Classes::Footer);
  footer->SetPickingMode(engine::ui::PickingMode::Ignore);
  footer->Add(CardElements::Label(footerText_, Classes::FooterText));
  rows_->Add(std::move(footer));
}

void SectionPanelView::ClearRows() {
  // An element still held elsewhere then no longer names an entry.
  for (auto& element : rowElements_) element->SetUserData({});
  rowElements_.clear();
  if (rows_) rows_->Clear();
}

// Dots are matched to sections by position: with six dots, index 2 and count 4, dots 0 to 3 are
// shown and dot 2 is active.
void SectionPanelView::SetPager(int index, int count) {
  if (!root_) return;
  auto dots = root_->Query({}, Names::PagerDotClass);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const int at = static_cast<int>(i);
    ElementDisplay::Show(dots[i].get(), at < count);
    dots[i]->EnableInClassList(Classes::ActiveDot, at == index);
  }
}

void SectionPanelView::SetMarkedItems(const IdSet& ids) {
  for (auto& element : rowElements_) {
    // The pointer form of any_cast gives null instead of throwing, so an element without a string
    // id is simply unmarked.
    const auto* id = std::any_cast<std::string>(&element->UserData());
    EntryRowElement::SetMarked(*element, id && ids.count(*id) > 0);
  }
}

// Updates the first row with this id and stops; an unknown id changes nothing.
void SectionPanelView::SetRowCompleted(std::string_view id, bool completed) {
  for (auto& element : rowElements_) {
    const auto* rowId = std::any_cast<std::string>(&element->UserData());
    if (!rowId || *rowId != id) continue;
    EntryRowElement::SetCompleted(*element, completed, EntryRowElement::Classes::Status, Texts());
    return;
  }
}

}  // namespace velmora::sections

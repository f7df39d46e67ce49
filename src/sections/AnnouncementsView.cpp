/*
 * Shows the announcement cards one at a time and turns clicks into events; it does not change the
 * page on a click itself but waits for ShowPage. SetCards builds an element for each card up
 * front, and only the current one is placed in the card host. Cards, page index and captions are
 * kept in fields, apart from the looked-up elements, so that enabling the view again can restore
 * the same page on newly found elements.
 */
#include "sections/AnnouncementsView.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvents.h"
#include "sections/CardElements.h"
#include "settings_tools/ElementDisplay.h"

namespace velmora::sections {

using engine::ui::VisualElement;

void AnnouncementsView::Awake() {
  ScreenView::Awake();
  LookUpElements();
}

// The order matters: handlers are taken off the old elements while the fields still point to them,
// then the elements are looked up again and get new handlers.
void AnnouncementsView::OnEnable() {
  ScreenView::OnEnable();
  Unregister();
  LookUpElements();
  Register();
  if (cards_.empty()) {
    ShowEmptyState();
  } else {
    ShowPage(currentIndex_);
  }
}

void AnnouncementsView::OnDisable() {
  Unregister();
  ScreenView::OnDisable();
}

// Without a root all four elements become null, which the other methods accept by checking each
// one before use.
void AnnouncementsView::LookUpElements() {
  auto root = DocumentRoot();
  cardHost_ = root ? root->Q(Names::CardHost) : nullptr;
  close_ = root ? root->Q(Names::Close) : nullptr;
  previous_ = root ? root->Q<engine::ui::Button>(Names::Previous) : nullptr;
  next_ = root ? root->Q<engine::ui::Button>(Names::Next) : nullptr;
  if (!root) return;
  if (cards_.empty()) {
    ShowEmptyState();
  } else {
    RefreshButtons();
  }
}

void AnnouncementsView::Register() {
  if (close_) {
    closeCallback_ = close_->RegisterCallback<engine::ui::ClickEvent>([this](auto& event) {
      // Keeps the click from travelling on to the elements around the close element.
      event.StopPropagation();
      Close.Invoke();
    });
  }
  if (previous_) previousToken_ = previous_->Clicked().Add([this] { Previous.Invoke(); });
  if (next_) nextToken_ = next_->Clicked().Add([this] { Next.Invoke(); });
}

// The ids are reset after removal, so a repeated call does nothing; OnEnable relies on this when
// nothing was registered yet.
void AnnouncementsView::Unregister() {
  if (close_ && closeCallback_) close_->UnregisterCallback(closeCallback_);
  closeCallback_ = {};
  if (previous_ && previousToken_) previous_->Clicked().Remove(previousToken_);
  if (next_ && nextToken_) next_->Clicked().Remove(nextToken_);
  previousToken_ = nextToken_ = {};
}

void AnnouncementsView::SetButtonTexts(std::string_view previous, std::string_view next) {
  previousCaption_ = engine::text::IsBlank(previous) ? std::string(DefaultPrevious) : std::string(previous);
  nextCaption_ = engine::text::IsBlank(next) ? std::string(DefaultNext) : std::string(next);
  RefreshButtons();
}

// Skipped cards close the gap: from a first card, a missing one and a third, the third gets index
// 1, and ShowPage and ReplaceCard count that way.
void AnnouncementsView::SetCards(const std::vector<std::optional<AnnouncementCard>>& cards) {
  cards_.clear();
  if (cardHost_) cardHost_->Clear();
  currentIndex_ = 0;
  for (const auto& card : cards) {
    if (card) cards_.push_back(BuildCard(*card));
  }
  RefreshButtons();
}

void AnnouncementsView::ShowPage(int index) {
  if (cards_.empty()) {
    ShowEmptyState();
    return;
  }
  // Out-of-range pages land on the nearest card, so 5 with three cards shows index 2. The empty
  // case has returned already, as the clamp needs an upper bound of at least 0.
  currentIndex_ = std::clamp(index, 0, CardCount() - 1);
  if (cardHost_) {
    cardHost_->Clear();
    cardHost_->Add(cards_[static_cast<std::size_t>(currentIndex_)]);
  }
  RefreshButtons();
}

void AnnouncementsView::ReplaceCard(int index, const AnnouncementCard& card) {
  if (index < 0 || index >= CardCount()) return;
  auto element = BuildCard(card);
  cards_[static_cast<std::size_t>(index)] = element;
  // A card that is not on screen is only stored, and appears when ShowPage reaches it.
  if (index == currentIndex_ && cardHost_) {
    cardHost_->Clear();
    cardHost_->Add(element);
  }
  RefreshButtons();
}

void AnnouncementsView::RefreshButtons() {
  const bool any = !cards_.empty();
  if (previous_) {
    // The caption is written again each time because ShowEmptyState blanks it.
    previous_->SetText(previousCaption_);
    ElementDisplay::Show(previous_.get(), any && currentIndex_ > 0);
  }
  if (next_) {
    next_->SetText(nextCaption_);
    ElementDisplay::Show(next_.get(), any);
  }
}

// Touches only the elements; the stored captions and index stay for the next RefreshButtons.
void AnnouncementsView::ShowEmptyState() {
  if (cardHost_) cardHost_->Clear();
  for (auto* button : {previous_.get(), next_.get()}) {
    if (!button) continue;
    button->SetText("");
    ElementDisplay::Show(button, false);
  }
}

std::shared_ptr<VisualElement> AnnouncementsView::BuildCard(const AnnouncementCard& card) const {
  auto element = CardElements::Element(Classes::Card);
  element->AddToClassList(card.AlternateLayout ? Classes::CardAlternate : Classes::CardLayout);
  element->Add(CardElements::Picture(Classes::Picture, card.Picture, card.PlaceholderClass));
  for (auto decoration : Classes::Decorations) element->Add(CardElements::Element(decoration));
  auto texts = CardElements::Element(Classes::TextColumn);
  texts->Add(CardElements::Label(card.Title, Classes::Title));
  texts->Add(CardElements::Label(card.Text, Classes::Text));
  element->Add(std::move(texts));
  return element;
}

}  // namespace velmora::sections

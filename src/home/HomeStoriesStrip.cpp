/*
 * Builds a row of story cards inside an area of the home screen and sorts the gestures on it into
 * sideways drags, taps on a card and clicks on the area around the cards. Attach finds the area
 * and has to come before Build, which replaces the area's content with a fresh viewport and track.
 * The pointer handlers share the tracked pointer, the pressed card and the offset, and they report
 * a tapped card by its position. A tap also sets a short-lived flag, so that the click following
 * it is not taken for one on the area.
 */
#include "home/HomeStoriesStrip.h"

#include <any>
#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/UiEvents.h"

namespace velmora {

namespace txt = engine::text;
using engine::ui::DisplayStyle;
using engine::ui::VisualElement;

namespace {

// The card index of the element clicked or one of its parents; -1 for none.
int FindCardIndex(VisualElement* element) {
  for (; element; element = element->Parent()) {
    // The pointer form of any_cast gives null for empty data or another type, so the walk goes on
    // to the parent. The first int met ends it, so nothing inside a card may carry an int with
    // another meaning.
    if (const int* index = std::any_cast<int>(&element->UserData())) return *index;
  }
  return -1;
}

bool IsWebAddress(std::string_view address) {
  return txt::StartsWith(address, "http://", txt::StringComparison::OrdinalIgnoreCase) ||
         txt::StartsWith(address, "https://", txt::StringComparison::OrdinalIgnoreCase);
}

}  // namespace

std::string_view HomeStoriesStrip::PictureStyle(std::string_view styleKey) {
  const std::string key = txt::ToLower(txt::Trim(styleKey));
  for (auto known : StyleKeys) {
    // Returns the matching constant and not key, since a view of the local string would dangle.
    if (key == known) return known;
  }
  return StyleKeys[0];
}

// Both callbacks are later called without a check, so neither may be empty; analytics may be null
// and is then skipped.
HomeStoriesStrip::HomeStoriesStrip(IAnalyticsService* analytics, std::function<void(int)> storyChosen,
                                   std::function<void()> storiesRequested)
    : analytics_(analytics), storyChosen_(std::move(storyChosen)), storiesRequested_(std::move(storiesRequested)) {}

void HomeStoriesStrip::Attach(VisualElement* root) {
  // The old handler comes off first, so attaching again to the same area does not answer one click
  // twice. A null root just detaches.
  if (area_ && areaClick_) area_->UnregisterCallback(areaClick_);
  areaClick_ = {};
  section_ = root ? root->Q(Names::Section) : nullptr;
  area_ = root ? root->Q(Names::Area) : nullptr;
  if (area_) {
    areaClick_ = area_->RegisterCallback<engine::ui::ClickEvent>(
        [this](engine::ui::ClickEvent& event) { OnAreaClicked(event); });
  }
}

void HomeStoriesStrip::OnAreaClicked(engine::ui::EventBase& event) {
  // A tap on a card or a drag already answered this gesture.
  if (swallowClick_) {
    swallowClick_ = false;
    event.StopPropagation();
    return;
  }
  if (analytics_) analytics_->ReportUiAction("home_stories");
  storiesRequested_();
}

void HomeStoriesStrip::OnPointerDown(engine::ui::PointerDownEvent& event) {
  auto* current = event.CurrentTarget();
  if (!current) return;
  trackedPointer_ = event.PointerId();
  press_ = event.Position();
  offsetAtPress_ = offset_;
  pressedIndex_ = FindCardIndex(event.Target());
  dragging_ = false;
  // Capture keeps the moves and the release coming to the viewport when the pointer leaves it
  // during a drag.
  if (current->GetPanel() && !current->HasPointerCapture(event.PointerId())) current->CapturePointer(event.PointerId());
  event.StopPropagation();
}

void HomeStoriesStrip::OnPointerMove(engine::ui::PointerMoveEvent& event) {
  if (event.PointerId() != trackedPointer_ || !event.CurrentTarget() || !track_) return;
  const float dx = event.Position().x - press_.x;
  const float dy = event.Position().y - press_.y;
  if (dragging_) {
    // Moving left gives a negative dx and so a larger offset: pressed at offset 100 and moved by
    // -30, the strip goes to 130 if the range allows. Measuring from the press avoids adding up
    // small steps.
    SetStripOffset(offsetAtPress_ - dx);
  } else if (std::abs(dx) >= kDragThreshold || std::abs(dy) >= kDragThreshold) {
    dragging_ = std::abs(dx) >= std::abs(dy);
    // Past the threshold the press no longer counts as a tap on a card, even when the move is
    // mostly vertical and no drag begins.
    pressedIndex_ = -1;
    if (dragging_) {
      SwallowNextClick();
      SetStripOffset(offsetAtPress_ - dx);
    }
  }
  event.StopPropagation();
}

void HomeStoriesStrip::OnPointerUp(engine::ui::PointerUpEvent& event) {
  // Both are copied before the reset below clears them.
  const int index = pressedIndex_;
  const bool dragged = dragging_;
  if (event.PointerId() == trackedPointer_) {
    if (auto* current = event.CurrentTarget(); current && current->HasPointerCapture(event.PointerId())) {
      current->ReleasePointer(event.PointerId());
    }
    trackedPointer_ = -1;
    pressedIndex_ = -1;
    dragging_ = false;
  }
  if (!dragged) {
    // The press was not a tap on a card, so the event passes on unclaimed and the flag stays
    // unset; a click on the area can then ask for the stories.
    if (index < 0) return;
    SwallowNextClick();
    if (analytics_) analytics_->ReportUiAction("home_story_card");
    storyChosen_(index);
  }
  event.StopPropagation();
}

void HomeStoriesStrip::SwallowNextClick() {
  swallowClick_ = true;
  if (!area_) return;
  // The timer drops the flag in case no click follows, since it would otherwise swallow a later,
  // unrelated one.
  area_->Schedule().Execute([this] { swallowClick_ = false; })->StartingIn(kSwallowMs);
}

void HomeStoriesStrip::SetStripOffset(float x) {
  if (!viewport_ || !track_) return;
  auto width = [](const VisualElement& element) {
    const float content = element.ContentRect().width;
    if (content > 0 && std::isfinite(content)) return content;
    const float layout = element.Layout().width;
    if (layout > 0 && std::isfinite(layout)) return layout;
    return 0.0f;
  };
  // Cards can reach past the track's own box, so the content's width is the furthest right edge of
  // a card with its margin, if that is larger. Edges that are not finite are passed over.
  float content = width(*track_);
  for (int i = 0; i < track_->ChildCount(); ++i) {
    const auto& child = *track_->ElementAt(i);
    const float right = child.Layout().x + child.Layout().width + child.GetComputedStyle().marginRight.value;
    if (std::isfinite(right)) content = std::max(content, right);
  }
  // With content 900 wide in a viewport of 400 the largest offset is 500, so a request for 620
  // stops at 500 and the track is shifted by -500. Content narrower than the viewport gives 0 and
  // cannot scroll.
  const float max = std::max(content - width(*viewport_), 0.0f);
  offset_ = x < 0 ? 0 : x > max ? max : x;
  track_->Style().translate = engine::ui::Translate{engine::ui::Length(-offset_), engine::ui::Length(0.0f), 0.0f};
}

void HomeStoriesStrip::ResetStripDrag() {
  // The capture has to be released before the pointer id and the viewport are forgotten below.
  if (viewport_ && trackedPointer_ >= 0 && viewport_->HasPointerCapture(trackedPointer_)) {
    viewport_->ReleasePointer(trackedPointer_);
  }
  trackedPointer_ = -1;
  pressedIndex_ = -1;
  dragging_ = false;
  swallowClick_ = false;
  offset_ = 0;
  viewport_.reset();
  track_.reset();
}

void HomeStoriesStrip::Build(IHomeStories* stories, std::string_view languageCode) {
  cards_ = 0;
  if (!area_) return;
  // Comes before Clear, so the old viewport gives up its capture while it is still in the area.
  ResetStripDrag();
  area_->Clear();
  area_->AddToClassList(Classes::Area);
  auto viewport = std::make_shared<VisualElement>();
  viewport->SetName(std::string(Names::Viewport));
  viewport->AddToClassList(Classes::Viewport);
  auto track = std::make_shared<VisualElement>();
  track->SetName(std::string(Names::Track));
  track->AddToClassList(Classes::Track);
  viewport->Add(track);
  viewport->RegisterCallback<engine::ui::PointerDownEvent>([this](auto& e) { OnPointerDown(e); });
  viewport->RegisterCallback<engine::ui::PointerMoveEvent>([this](auto& e) { OnPointerMove(e); });
  viewport->RegisterCallback<engine::ui::PointerUpEvent>([this](auto& e) { OnPointerUp(e); });
  viewport->RegisterCallback<engine::ui::PointerCancelEvent>([this](engine::ui::PointerCancelEvent& e) {
    if (e.PointerId() != trackedPointer_) return;
    if (auto* current = e.CurrentTarget(); current && current->HasPointerCapture(e.PointerId())) {
      current->ReleasePointer(e.PointerId());
    }
    trackedPointer_ = -1;
    pressedIndex_ = -1;
    dragging_ = false;
  });
  area_->Add(viewport);
  viewport_ = viewport;
  track_ = track;
  auto cards = stories ? stories->GetStoryCards(languageCode) : std::vector<HomeStoryCard>{};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& story = cards[i];
    auto card = std::make_shared<VisualElement>();
    // Stored as an int on purpose: FindCardIndex casts to exactly that type and would pass over a
    // std::size_t.
    card->SetUserData(static_cast<int>(i));
    card->AddToClassList(Classes::Card);
    card->AddToClassList(story.Seen ? Classes::Seen : Classes::Unseen);
    auto picture = std::make_shared<VisualElement>();
    picture->AddToClassList(Classes::Picture);
    const std::string address = txt::Trim(story.ImageAddress);
    // Built-in pictures resolve inside the resources only; web pictures and
    // missing ones show the style's colour.
    if (!address.empty() && !IsWebAddress(address) && engine::Resources::IsSafePath(address) &&
        engine::Resources::Locate(address, {".png", ".jpg"})) {
      picture->Style().backgroundImage = engine::ui::Background::FromResource(address);
    } else {
      picture->AddToClassList(std::string(Classes::FallbackPrefix) + std::string(PictureStyle(story.StyleKey)));
    }
    card->Add(picture);
    auto caption = std::make_shared<VisualElement>();
    caption->AddToClassList(Classes::Caption);
    if (!txt::IsBlank(story.Title)) {
      auto title = std::make_shared<engine::ui::Label>();
      title->SetText(txt::Trim(story.Title));
      title->AddToClassList(Classes::Title);
      caption->Add(title);
    }
    card->Add(caption);
    track->Add(card);
    ++cards_;
  }
  if (section_) section_->Style().display = cards_ > 0 ? DisplayStyle::Flex : DisplayStyle::None;
  // Starts at the left end once laid out.
  viewport->Schedule().Execute([this, weak = std::weak_ptr<VisualElement>(viewport)] {
    // Another Build may have replaced the viewport before this runs; the comparison then fails and
    // the stale call does nothing. The weak pointer keeps the scheduled work from holding its own
    // viewport alive, and if both sides are null SetStripOffset returns at once.
    if (weak.lock() == viewport_) SetStripOffset(offset_);
  });
}

}  // namespace velmora

#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "home/IHomeStories.h"

namespace velmora {

// The home screen's strip of story cards (picture and caption): a tap on a
// card asks for the stories from that card, a click elsewhere on the strip
// for the stories from the start. The stories section hides while there are
// no stories. Rebuilt on every enable, language change and stories change.
class HomeStoriesStrip {
 public:
  struct Names {
    static constexpr std::string_view Section = "home-stories";
    static constexpr std::string_view Area = "home-stories-strip";
    static constexpr std::string_view Viewport = "home-stories-viewport";
    static constexpr std::string_view Track = "home-stories-track";
  };
  struct Classes {
    static constexpr std::string_view Area = "home-stories-area";
    static constexpr std::string_view Viewport = "home-stories-viewport";
    static constexpr std::string_view Track = "home-stories-track";
    static constexpr std::string_view Card = "home-story-card";
    static constexpr std::string_view Seen = "home-story-card--seen";
    static constexpr std::string_view Unseen = "home-story-card--unseen";
    static constexpr std::string_view Picture = "home-story-picture";
    static constexpr std::string_view FallbackPrefix = "home-story-picture--fallback-";
    static constexpr std::string_view Caption = "home-story-caption";
    static constexpr std::string_view Title = "home-story-title";
  };
  // The fallback colour's style: one of these, else the first.
  static constexpr std::array<std::string_view, 4> StyleKeys = {"default", "warm", "cool", "dark"};
  static std::string_view PictureStyle(std::string_view styleKey);

  HomeStoriesStrip(IAnalyticsService* analytics, std::function<void(int)> storyChosen,
                   std::function<void()> storiesRequested);

  static constexpr float kDragThreshold = 6.0f;
  static constexpr int kSwallowMs = 50;

  void Attach(engine::ui::VisualElement* root);
  void Build(IHomeStories* stories, std::string_view languageCode);
  // Forgets the pointer being followed and puts the strip back at its start.
  void ResetStripDrag();
  int CardCount() const { return cards_; }
  float StripOffset() const { return offset_; }
  bool Dragging() const { return dragging_; }

 private:
  void OnAreaClicked(engine::ui::EventBase& event);
  void OnPointerDown(engine::ui::PointerDownEvent& event);
  void OnPointerMove(engine::ui::PointerMoveEvent& event);
  void OnPointerUp(engine::ui::PointerUpEvent& event);
  void SetStripOffset(float x);
  void SwallowNextClick();

  IAnalyticsService* analytics_;
  std::function<void(int)> storyChosen_;
  std::function<void()> storiesRequested_;
  std::shared_ptr<engine::ui::VisualElement> section_, area_;
  engine::ui::CallbackId areaClick_{};
  std::shared_ptr<engine::ui::VisualElement> viewport_, track_;
  int cards_ = 0;
  int trackedPointer_ = -1;
  engine::Vector2 press_{};
  float offsetAtPress_ = 0;
  float offset_ = 0;
  int pressedIndex_ = -1;
  bool dragging_ = false;
  bool swallowClick_ = false;
};

}  // namespace velmora

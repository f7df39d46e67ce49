#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "sections/IRemoteImageCache.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
}

namespace velmora::sections {

// What one announcement card shows.
struct AnnouncementCard {
  std::string Title;
  std::string Text;
  TexturePtr Picture;
  // The picture area's class when there is no picture, else empty.
  std::string PlaceholderClass;
  bool AlternateLayout = false;
};

// The announcements screen: one card at a time with a previous and a next
// button and a close element. Previous shows only past the first card; next
// shows whenever there is a card (on the last one it leaves). Raises Next,
// Previous and Close.
class AnnouncementsView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view CardHost = "announcements-card-host";
    static constexpr std::string_view Close = "announcements-close";
    static constexpr std::string_view Previous = "announcements-previous";
    static constexpr std::string_view Next = "announcements-next";
  };
  struct Classes {
    static constexpr std::string_view Card = "announcement-card";
    static constexpr std::string_view CardLayout = "announcement-card--standard";
    static constexpr std::string_view CardAlternate = "announcement-card--wide";
    static constexpr std::string_view Picture = "announcement-card__picture";
    static constexpr std::array<std::string_view, 3> Decorations = {"announcement-card__glow",
                                                                     "announcement-card__shade",
                                                                     "announcement-card__edge"};
    static constexpr std::string_view TextColumn = "announcement-card__texts";
    static constexpr std::string_view Title = "announcement-card__title";
    static constexpr std::string_view Text = "announcement-card__text";
  };
  static constexpr std::string_view DefaultPrevious = "Back";
  static constexpr std::string_view DefaultNext = "Next";

  engine::Event<> Next;
  engine::Event<> Previous;
  engine::Event<> Close;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Blank captions take the built-in ones.
  void SetButtonTexts(std::string_view previous, std::string_view next);
  // Replaces the cards (missing ones are skipped); puts none on screen.
  void SetCards(const std::vector<std::optional<AnnouncementCard>>& cards);
  void ShowPage(int index);
  // Ignored for an index outside the cards.
  void ReplaceCard(int index, const AnnouncementCard& card);
  int CardCount() const { return static_cast<int>(cards_.size()); }
  int CurrentIndex() const { return currentIndex_; }

 private:
  void LookUpElements();
  void Register();
  void Unregister();
  void RefreshButtons();
  void ShowEmptyState();
  std::shared_ptr<engine::ui::VisualElement> BuildCard(const AnnouncementCard& card) const;

  std::vector<std::shared_ptr<engine::ui::VisualElement>> cards_;
  std::shared_ptr<engine::ui::VisualElement> cardHost_;
  std::shared_ptr<engine::ui::VisualElement> close_;
  std::shared_ptr<engine::ui::Button> previous_;
  std::shared_ptr<engine::ui::Button> next_;
  int currentIndex_ = 0;
  std::string previousCaption_ = std::string(DefaultPrevious);
  std::string nextCaption_ = std::string(DefaultNext);
  engine::ui::CallbackId closeCallback_{};
  engine::EventToken previousToken_{};
  engine::EventToken nextToken_{};
};

}  // namespace velmora::sections

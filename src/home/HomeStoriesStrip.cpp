#include "home/HomeStoriesStrip.h"

#include <any>

#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"

namespace velmora {

namespace txt = engine::text;
using engine::ui::DisplayStyle;
using engine::ui::VisualElement;

namespace {

// The card index of the element clicked or one of its parents; -1 for none.
int FindCardIndex(VisualElement* element) {
  for (; element; element = element->Parent()) {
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
    if (key == known) return known;
  }
  return StyleKeys[0];
}

HomeStoriesStrip::HomeStoriesStrip(IAnalyticsService* analytics, std::function<void(int)> storyChosen,
                                   std::function<void()> storiesRequested)
    : analytics_(analytics), storyChosen_(std::move(storyChosen)), storiesRequested_(std::move(storiesRequested)) {}

void HomeStoriesStrip::Attach(VisualElement* root) {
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
  const int index = FindCardIndex(event.Target());
  if (index >= 0) {
    if (analytics_) analytics_->ReportUiAction("home_story_card");
    storyChosen_(index);
  } else {
    if (analytics_) analytics_->ReportUiAction("home_stories");
    storiesRequested_();
  }
  event.StopPropagation();
}

void HomeStoriesStrip::Build(IHomeStories* stories, std::string_view languageCode) {
  cards_ = 0;
  if (!area_) return;
  area_->Clear();
  area_->AddToClassList(Classes::Area);
  auto viewport = std::make_shared<VisualElement>();
  viewport->SetName(std::string(Names::Viewport));
  viewport->AddToClassList(Classes::Viewport);
  auto track = std::make_shared<VisualElement>();
  track->SetName(std::string(Names::Track));
  track->AddToClassList(Classes::Track);
  viewport->Add(track);
  area_->Add(viewport);
  auto cards = stories ? stories->GetStoryCards(languageCode) : std::vector<HomeStoryCard>{};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& story = cards[i];
    auto card = std::make_shared<VisualElement>();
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
}

}  // namespace velmora

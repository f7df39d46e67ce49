/*
 * Builds one home card per configured story from a fresh read of the configuration, so cards
 * already handed out do not follow later changes.
 */
#include "sections/HomeStories.h"

#include "engine/core/Text.h"
#include "sections/SectionsTexts.h"
#include "sections/StorySeenFlags.h"

namespace velmora::sections {

std::vector<HomeStoryCard> HomeStories::GetStoryCards(std::string_view languageCode) {
  namespace text = engine::text;
  const bool russian = SectionsLanguage::IsRussianCode(text::Trim(languageCode));
  const auto stories = config_->GetStoriesConfig();
  std::vector<HomeStoryCard> cards;
  for (std::size_t i = 0; i < stories.Entries.size(); ++i) {
    const auto& entry = stories.Entries[i];
    const StoryTexts* variant = russian ? &entry.Russian : &entry.English;
    // The swapped-in variant is not tested again, because the configuration only returns entries
    // with at least one usable variant.
    if (!variant->IsUsable()) variant = russian ? &entry.English : &entry.Russian;
    HomeStoryCard card;
    card.Title = variant->Title;
    // A variant without its own picture takes the entry's shared one.
    card.ImageAddress = text::IsBlank(variant->ImageUrl) ? entry.ImageUrl : variant->ImageUrl;
    card.StyleKey = entry.StyleKey;
    card.Seen = StorySeenFlags::IsStorySeen(&entry, static_cast<int>(i));
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace velmora::sections

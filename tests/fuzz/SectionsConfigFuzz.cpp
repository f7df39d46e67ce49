// The sections configuration: the stories, announcements, switches, texts
// and actions blocks of the application configuration document (cached,
// built-in or remote), read by SectionsConfig and then the way the home
// strip, the stories screen and its seen flags read them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzEngine.h"
#include "app/config/AppConfig.h"
#include "app/logging/ConsoleLogService.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "sections/HomeStories.h"
#include "sections/SectionsConfig.h"
#include "sections/StoriesPresenter.h"
#include "sections/StorySeenFlags.h"

// Applies a parsed JSON object to SectionsConfig and reads the stories, announcements, actions and
// switches back through their users. Each story and announcement handed out must have a usable
// variant, and a story marked as seen must read as seen at once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::sections;
  fuzz::FuzzEngine::Get().Clear();
  // Preferences outlive one call, so seen flags left by an earlier input would make the result
  // depend on the order of inputs.
  engine::PlayerPrefs::DeleteAll();
  auto parsed = engine::json::TryParse(std::string_view(reinterpret_cast<const char*>(data), size));
  // Valid JSON such as [1] or 3 stops here, because only an object is applied as the document.
  if (!parsed || !parsed->is_object()) return 0;
  AppConfig document;
  document.Document = std::move(*parsed);

  auto config = std::make_shared<SectionsConfig>(std::make_shared<ConsoleLogService>());
  config->Apply(document);

  const auto stories = config->GetStoriesConfig();
  for (std::size_t i = 0; i < stories.Entries.size(); ++i) {
    const auto& story = stories.Entries[i];
    if (story.EffectiveVersion() < 1 || !story.HasUsableVariant()) __builtin_trap();
    // Positions count from one, so the entry at index 0 has position 1; marking and checking must
    // be given the same position.
    const int position = static_cast<int>(i) + 1;
    (void)StorySeenFlags::GetStorySeenKey(&story, position);
    StorySeenFlags::MarkStorySeen(&story, position);
    if (!StorySeenFlags::IsStorySeen(&story, position)) __builtin_trap();
    (void)StoriesPresenter::PlaceholderClassFor(story.StyleKey);
    if (!story.Action.empty()) (void)config->TryGetAction(story.Action);
  }
  (void)StorySeenFlags::HasUnseenStory(stories.Entries);
  for (const auto& announcement : config->GetAnnouncementsConfig().Entries) {
    if (!announcement.HasUsableVariant()) __builtin_trap();
  }
  HomeStories home(config);
  // The empty string stands beside the two language codes to cover a lookup without a language.
  for (std::string_view language : {"ru", "en", ""}) (void)home.GetStoryCards(language);
  (void)config->IsEnabled(ISectionsConfig::StoriesSwitchKey, true);
  (void)config->GetString("website", "fallback");
  (void)config->TryGetAction("website");
  return 0;
}

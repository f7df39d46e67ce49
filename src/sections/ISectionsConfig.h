#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sections/AnnouncementRecords.h"
#include "sections/StoryRecords.h"

namespace velmora::sections {

// What the story and announcement screens read of the application
// configuration: its two blocks (normalised copies), its switches, its text
// map and its action table.
class ISectionsConfig {
 public:
  virtual ~ISectionsConfig() = default;

  // The configuration switch that turns the stories on and off.
  static constexpr std::string_view StoriesSwitchKey = "stories";

  // Raised after the configuration changed.
  virtual engine::Event<>& ConfigChanged() = 0;
  // Only entries that are enabled and have a usable variant, in order; a
  // version below 1 reads 1, an auxiliary number below 1 reads 24, picture
  // addresses are trimmed.
  virtual StoriesConfig GetStoriesConfig() const = 0;
  // The same Enabled and only the enabled entries with a usable variant,
  // their picture addresses trimmed.
  virtual AnnouncementsConfig GetAnnouncementsConfig() const = 0;
  virtual bool IsEnabled(std::string_view key, bool fallback) const = 0;
  // The trimmed value of the first text whose key equals `key` ignoring case
  // and whose value is not blank; the fallback otherwise.
  virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
  // The first action whose key equals `key` ignoring case.
  virtual std::optional<ActionDefinition> TryGetAction(std::string_view key) const = 0;
};

}  // namespace velmora::sections

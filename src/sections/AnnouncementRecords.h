#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "sections/StoryRecords.h"

namespace velmora::sections {

// One language variant of an announcement; usable when Title and Text are not blank.
struct AnnouncementTexts {
  std::string Title;
  std::string Text;
  std::string ImageUrl;

  bool IsUsable() const;
};
VELMORA_JSON_RECORD(AnnouncementTexts, (Title, "title"), (Text, "text"), (ImageUrl, "imageUrl"))

struct AnnouncementEntry {
  std::string Id;
  bool Enabled = true;
  std::string StyleKey = std::string(RemoteCardDefaults::StyleKey);
  std::string ImageUrl;
  std::string Kind = std::string(RemoteCardDefaults::Kind);
  AnnouncementTexts Russian;
  AnnouncementTexts English;

  bool HasUsableVariant() const { return Russian.IsUsable() || English.IsUsable(); }
};
VELMORA_JSON_RECORD(AnnouncementEntry, (Id, "id"), (Enabled, "enabled"), (StyleKey, "style"), (ImageUrl, "imageUrl"),
                    (Kind, "kind"), (Russian, "ru"), (English, "en"))

// The announcements block of the application configuration.
struct AnnouncementsConfig {
  bool Enabled = true;
  std::vector<AnnouncementEntry> Entries;
};
VELMORA_JSON_RECORD(AnnouncementsConfig, (Enabled, "enabled"), (Entries, "entries"))

// One action of the configuration's action table.
struct ActionDefinition {
  std::string Kind;
  // A key of the configuration's text map holding the address.
  std::string LinkKey;
  std::string Url;
  // A screen name.
  std::string Route;
};
VELMORA_JSON_RECORD(ActionDefinition, (Kind, "kind"), (LinkKey, "linkKey"), (Url, "url"), (Route, "route"))

}  // namespace velmora::sections

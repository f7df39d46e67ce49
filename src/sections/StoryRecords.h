#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora::sections {

// Texts shared by the story and announcement records.
struct RemoteCardDefaults {
  static constexpr std::string_view StyleKey = "default";
  static constexpr std::string_view Kind = "card";
  // A record of this kind (ignoring case) uses the alternate layout.
  static constexpr std::string_view AlternateKind = "wide";
};

// One language variant of a story; usable when Title and Body are not blank.
struct StoryTexts {
  std::string Title;
  std::string Subtitle;
  std::string Body;
  std::string ButtonText;
  std::string ImageUrl;

  bool IsUsable() const;
};
VELMORA_JSON_RECORD(StoryTexts, (Title, "title"), (Subtitle, "subtitle"), (Body, "body"),
                    (ButtonText, "buttonText"), (ImageUrl, "imageUrl"))

// One story of the remote configuration. Seen per id (or position) and version.
struct StoryEntry {
  std::string Id;
  bool Enabled = true;
  // False with an action: only the action button moves on.
  bool Skippable = true;
  // Carried through the configuration only.
  std::int32_t AuxNumber = 24;
  std::int32_t Version = 1;
  std::string AuxText;
  std::string StyleKey = std::string(RemoteCardDefaults::StyleKey);
  std::string ImageUrl;
  std::string Kind = std::string(RemoteCardDefaults::Kind);
  std::string Action;
  StoryTexts Russian;
  StoryTexts English;

  // The version, at least 1.
  std::int32_t EffectiveVersion() const { return Version < 1 ? 1 : Version; }
  bool HasUsableVariant() const { return Russian.IsUsable() || English.IsUsable(); }
};
VELMORA_JSON_RECORD(StoryEntry, (Id, "id"), (Enabled, "enabled"), (Skippable, "skippable"), (AuxNumber, "hours"),
                    (Version, "version"), (AuxText, "tag"), (StyleKey, "style"), (ImageUrl, "imageUrl"),
                    (Kind, "kind"), (Action, "action"), (Russian, "ru"), (English, "en"))

// The stories block of the application configuration, in display order.
struct StoriesConfig {
  std::vector<StoryEntry> Entries;
};
VELMORA_JSON_RECORD(StoriesConfig, (Entries, "entries"))

}  // namespace velmora::sections

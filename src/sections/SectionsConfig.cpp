/*
 * Keeps the parsed blocks of a configuration document and answers lookups from them. Apply
 * replaces all the blocks before it notifies listeners, so a handler that reads back gets the new
 * state. The story and announcement getters return filtered copies with trimmed picture addresses,
 * leaving the stored blocks as parsed. The built-in cards go through the same Apply.
 */
#include "sections/SectionsConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Text.h"

namespace velmora::sections {

namespace text = engine::text;
using engine::json::Json;

// Both parts are required: a title with a blank body is not usable.
bool StoryTexts::IsUsable() const { return !text::IsBlank(Title) && !text::IsBlank(Body); }
bool AnnouncementTexts::IsUsable() const { return !text::IsBlank(Title) && !text::IsBlank(Text); }

namespace {

// The block under the property, or the fallback when it is absent; a block of
// the wrong shape is logged and gives the fallback too.
template <class T>
T ReadBlock(const Json& document, std::string_view property, T fallback, ILogService& log) {
  if (!document.is_object()) return fallback;
  auto found = document.find(std::string(property));
  if (found == document.end() || found->is_null()) return fallback;
  try {
    // Reads into a copy, so a parse that throws halfway leaves the fallback intact for the return
    // below. Only parse errors are caught here; other exceptions reach the caller.
    T block = fallback;
    engine::json::Read(*found, block);
    return block;
  } catch (const engine::json::JsonParseError& error) {
    log.Error("The configuration's " + std::string(property) + " block is malformed and is ignored: " + error.what());
    return fallback;
  }
}

void TrimAddress(std::string& address) { address = text::Trim(address); }

}  // namespace

SectionsConfig::SectionsConfig(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

// A block absent from the new document becomes empty rather than keeping its old value: a document
// with only texts clears the stories, switches and actions.
void SectionsConfig::Apply(const AppConfig& config) {
  const Json& document = config.Document;
  stories_ = ReadBlock(document, StoriesProperty, StoriesConfig{}, *log_);
  announcements_ = ReadBlock(document, AnnouncementsProperty, AnnouncementsConfig{}, *log_);
  switches_ = ReadBlock(document, SwitchesProperty, std::map<std::string, bool>{}, *log_);
  texts_ = ReadBlock(document, TextsProperty, std::map<std::string, std::string>{}, *log_);
  actions_ = ReadBlock(document, ActionsProperty, std::map<std::string, ActionDefinition>{}, *log_);
  changed_.Invoke();
}

bool SectionsConfig::ApplyBuiltInCards() {
  auto asset = engine::Resources::LoadText(BuiltInCardsPath);
  // A missing asset and unparsable text both end as an empty optional and share one error path. On
  // failure the current blocks stay and no event is raised.
  auto document = asset ? engine::json::TryParse(asset->Text()) : std::nullopt;
  if (!document) {
    log_->Error("The built-in stories and announcements could not be read");
    return false;
  }
  AppConfig config;
  config.Document = std::move(*document);
  Apply(config);
  return true;
}

StoriesConfig SectionsConfig::GetStoriesConfig() const {
  StoriesConfig result;
  for (const auto& entry : stories_.Entries) {
    if (!entry.Enabled || !entry.HasUsableVariant()) continue;
    StoryEntry kept = entry;
    // Values below 1 are replaced: 0 becomes 24, while 1 stays.
    if (kept.AuxNumber < 1) kept.AuxNumber = 24;
    kept.Version = kept.EffectiveVersion();
    TrimAddress(kept.ImageUrl);
    TrimAddress(kept.Russian.ImageUrl);
    TrimAddress(kept.English.ImageUrl);
    result.Entries.push_back(std::move(kept));
  }
  return result;
}

AnnouncementsConfig SectionsConfig::GetAnnouncementsConfig() const {
  AnnouncementsConfig result;
  // The flag is passed on, not applied: entries are returned even when it is false, so the caller
  // has to check it.
  result.Enabled = announcements_.Enabled;
  for (const auto& entry : announcements_.Entries) {
    if (!entry.Enabled || !entry.HasUsableVariant()) continue;
    AnnouncementEntry kept = entry;
    TrimAddress(kept.ImageUrl);
    TrimAddress(kept.Russian.ImageUrl);
    TrimAddress(kept.English.ImageUrl);
    result.Entries.push_back(std::move(kept));
  }
  return result;
}

// The map's own lookup is case-sensitive, so the keys are scanned. If two differ only in case, the
// first in map order decides.
bool SectionsConfig::IsEnabled(std::string_view key, bool fallback) const {
  for (const auto& [name, on] : switches_) {
    if (text::EqualsIgnoreCase(name, key)) return on;
  }
  return fallback;
}

std::string SectionsConfig::GetString(std::string_view key, std::string_view fallback) const {
  if (text::IsBlank(key)) return std::string(fallback);
  for (const auto& [name, value] : texts_) {
    // A blank value does not end the scan. With "Title" blank and "title" holding "Hi ", asking
    // for "TITLE" gives "Hi".
    if (text::EqualsIgnoreCase(name, key) && !text::IsBlank(value)) return text::Trim(value);
  }
  return std::string(fallback);
}

// Returns a copy, which a later Apply does not change.
std::optional<ActionDefinition> SectionsConfig::TryGetAction(std::string_view key) const {
  if (text::IsBlank(key)) return std::nullopt;
  for (const auto& [name, action] : actions_) {
    if (text::EqualsIgnoreCase(name, key)) return action;
  }
  return std::nullopt;
}

}  // namespace velmora::sections

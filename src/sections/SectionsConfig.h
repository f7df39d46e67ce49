#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/config/AppConfig.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "sections/ISectionsConfig.h"

namespace velmora::sections {

// The stories, announcements, switches, texts and actions of the application
// configuration document. The configuration service applies every document it
// takes (cached, built-in or remote); a block of the wrong shape is logged at
// error level and reads as empty, the other blocks stand. Nothing stored (the
// seen flags) is touched.
//
// Document shape: {"stories": {"entries": [...]}, "announcements": {...},
// "switches": {"stories": true}, "texts": {"key": "value"},
// "actions": {"key": {"kind": "link", "url": "https://..."}}}.
class SectionsConfig final : public ISectionsConfig {
 public:
  static constexpr std::string_view StoriesProperty = "stories";
  static constexpr std::string_view AnnouncementsProperty = "announcements";
  static constexpr std::string_view SwitchesProperty = "switches";
  static constexpr std::string_view TextsProperty = "texts";
  static constexpr std::string_view ActionsProperty = "actions";

  using Deps = engine::Inject<ILogService>;
  explicit SectionsConfig(std::shared_ptr<ILogService> log);

  // The built-in stories and announcements of the sample content, with their
  // switch and actions (assets/sections/cards.json); its pictures are
  // built-in images under sections/pictures/.
  static constexpr std::string_view BuiltInCardsPath = "sections/cards";

  // Reads the blocks of the document and raises ConfigChanged.
  void Apply(const AppConfig& config);
  // Applies the built-in cards; false (logged) when they cannot be read.
  bool ApplyBuiltInCards();

  engine::Event<>& ConfigChanged() override { return changed_; }
  StoriesConfig GetStoriesConfig() const override;
  AnnouncementsConfig GetAnnouncementsConfig() const override;
  bool IsEnabled(std::string_view key, bool fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;
  std::optional<ActionDefinition> TryGetAction(std::string_view key) const override;

 private:
  std::shared_ptr<ILogService> log_;
  StoriesConfig stories_;
  AnnouncementsConfig announcements_;
  std::map<std::string, bool> switches_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, ActionDefinition> actions_;
  engine::Event<> changed_;
};

}  // namespace velmora::sections

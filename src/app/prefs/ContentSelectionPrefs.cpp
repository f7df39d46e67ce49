/*
 * Reads the viewer's selection through two fallbacks and writes it under one key. A fallback is
 * returned without being stored, so it follows the module order until a selection is saved.
 */
#include "app/prefs/ContentSelectionPrefs.h"

#include "app/structure/ModuleOrder.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {

std::string ContentSelectionPrefs::GetContentSelection() {
  std::string stored = engine::PlayerPrefs::GetString(kSelectionKey);
  if (!engine::text::IsBlank(stored)) return stored;
  std::string built = BuildDefaultContentSelection();
  if (!engine::text::IsBlank(built)) return built;
  return std::string(kDefaultContentId);
}

void ContentSelectionPrefs::SaveContentSelection(std::string_view selection) {
  engine::PlayerPrefs::SetString(kSelectionKey, selection);
  engine::PlayerPrefs::Save();
}

std::string ContentSelectionPrefs::BuildDefaultContentSelection() {
  const auto& modules = ModuleOrder::Ids();
  // With fewer than two modules the indexes below would run past the end; the empty result sends
  // GetContentSelection on to kDefaultContentId.
  if (modules.size() < 2) return {};
  return modules[0] + "_" + modules[1] + "_" + std::string(kDefaultRegionKey);
}

}  // namespace velmora

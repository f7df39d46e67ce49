/*
 * Picks a layout key by screen shape and loads the asset behind it, keeping loaded assets for the
 * provider's life.
 */
#include "ui/screens/ScreenLayoutProvider.h"

#include "engine/ui/VisualTreeAsset.h"

namespace velmora {

const std::string& ScreenLayoutProvider::LayoutKeyFor(const ScreenRegistration& registration, bool landscape) {
  const auto& alternate = registration.AlternateLayoutKey();
  // An empty alternate key counts as none, so a portrait screen then falls back to the primary
  // layout.
  if (!landscape && alternate && !alternate->empty()) return *alternate;
  return registration.PrimaryLayoutKey();
}

std::shared_ptr<engine::ui::VisualTreeAsset> ScreenLayoutProvider::GetLayout(const ScreenRegistration& registration,
                                                                             bool landscape) {
  const std::string& key = LayoutKeyFor(registration, landscape);
  if (auto found = layouts_.find(key); found != layouts_.end()) return found->second;
  auto layout = engine::ui::VisualTreeAsset::LoadResource(std::string(ResourceFolder) + key);
  // A failed load is not stored, so the next request for that key tries again.
  if (layout) layouts_.emplace(key, layout);
  return layout;
}

}  // namespace velmora

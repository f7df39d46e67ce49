#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/screens/IScreenLayoutProvider.h"

namespace velmora {

// Layouts from the built-in resources: key "StatusPanel" reads
// assets/ui/StatusPanel.uxml. Each layout is read once.
class ScreenLayoutProvider final : public IScreenLayoutProvider {
 public:
  static constexpr std::string_view ResourceFolder = "ui/";

  std::shared_ptr<engine::ui::VisualTreeAsset> GetLayout(const ScreenRegistration& registration,
                                                          bool landscape) override;
  // The layout key a screen of that shape uses.
  static const std::string& LayoutKeyFor(const ScreenRegistration& registration, bool landscape);

 private:
  std::map<std::string, std::shared_ptr<engine::ui::VisualTreeAsset>, std::less<>> layouts_;
};

}  // namespace velmora

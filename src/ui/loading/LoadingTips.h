#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizedStringList.h"

namespace velmora {

// The loading tips of the UI string table (its entries whose keys name a tip).
class LoadingTips final : public ILoadingTips {
 public:
  using Deps = engine::Inject<ILocalizationService>;
  explicit LoadingTips(std::shared_ptr<ILocalizationService> localization);

  // Read again on every call, so tips asked for before the language was
  // settled never stay behind.
  std::vector<std::string> GetTips() override;

 private:
  LocalizedStringList list_;
};

}  // namespace velmora

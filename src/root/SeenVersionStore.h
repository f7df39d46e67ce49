#pragma once

#include <memory>

#include "account/IAuthService.h"
#include "engine/core/Container.h"
#include "sections/IStoriesVersionStore.h"

namespace velmora {

// The stories' record of the version the user saw them at, kept with the
// user's profile through the authentication service.
class SeenVersionStore final : public sections::IStoriesVersionStore {
 public:
  using Deps = engine::Inject<IAuthService>;
  explicit SeenVersionStore(std::shared_ptr<IAuthService> auth) : auth_(std::move(auth)) {}

  engine::Task<bool> SaveStoriesVersionAsync(std::int32_t version) override {
    return auth_->ReportSeenVersionAsync(static_cast<double>(version));
  }

 private:
  std::shared_ptr<IAuthService> auth_;
};

}  // namespace velmora

#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "backend/IServerChoice.h"

namespace velmora::testing {

// A server choice pinned to one base address (a local server's), outside
// the primary region.
class PinnedServerChoice final : public IServerChoice {
 public:
  explicit PinnedServerChoice(std::string base) : base_(std::move(base)) {}
  std::string BuildUrl(std::string_view path) override { return base_ + std::string(path); }
  std::string GetApiBaseUrl() override { return base_; }
  std::string BaseUrl() override { return base_; }
  bool IsInPrimaryRegion() override { return false; }
  bool IsBaseUrlPinned() override { return true; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }

 private:
  std::string base_;
};

}  // namespace velmora::testing

#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Turns an asset key into the address the content system knows the asset by.
class IAssetAddressResolver {
 public:
  virtual ~IAssetAddressResolver() = default;
  virtual std::string ResolveAddress(std::string_view key) = 0;
};

// Narration clips are listed in the content catalogues under their key.
class KeyAddressResolver final : public IAssetAddressResolver {
 public:
  std::string ResolveAddress(std::string_view key) override { return std::string(key); }
};

}  // namespace velmora

#pragma once

#include <optional>
#include <string>

namespace velmora {

// What is loaded: the content id, its body-region key and the content id
// loaded before it. The scene load sequence writes all three at the start of
// every load.
class IRegionKeyState {
 public:
  virtual ~IRegionKeyState() = default;

  virtual const std::string& ContentId() const = 0;
  virtual void SetContentId(std::string value) = 0;
  virtual const std::string& RegionKey() const = 0;
  virtual void SetRegionKey(std::string value) = 0;
  // Absent until a second load.
  virtual const std::optional<std::string>& PreviousContentId() const = 0;
  virtual void SetPreviousContentId(std::optional<std::string> value) = 0;
};

}  // namespace velmora

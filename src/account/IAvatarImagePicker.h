#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The platform's picture chooser: asks the user for one image file. The
// answer arrives on the main thread, none when the user cancelled or the
// platform has no chooser.
class IAvatarImagePicker {
 public:
  virtual ~IAvatarImagePicker() = default;
  // Whether the platform has a chooser to open; without one the profile
  // offers its own.
  virtual bool CanPick() const { return true; }
  virtual void PickImage(std::string_view title, std::string_view mimeFilter,
                         std::function<void(std::optional<std::string>)> onPicked) = 0;
};

// A platform without a picture chooser: every pick answers none at once.
class NoGalleryImagePicker final : public IAvatarImagePicker {
 public:
  bool CanPick() const override { return false; }
  void PickImage(std::string_view, std::string_view, std::function<void(std::optional<std::string>)> onPicked) override {
    if (onPicked) onPicked(std::nullopt);
  }
};

}  // namespace velmora

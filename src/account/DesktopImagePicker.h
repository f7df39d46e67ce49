#pragma once

#include <memory>

#include "account/IAvatarImagePicker.h"
#include "engine/core/Container.h"
#include "engine/web/IOperatingSystem.h"

namespace velmora {

// The desktop's picture chooser: the operating system's file chooser,
// offering PNG and JPEG files from the user's pictures folder (the home
// folder when there is none).
class DesktopImagePicker final : public IAvatarImagePicker, public std::enable_shared_from_this<DesktopImagePicker> {
 public:
  using Deps = engine::Inject<engine::IOperatingSystem>;
  explicit DesktopImagePicker(std::shared_ptr<engine::IOperatingSystem> os) : os_(std::move(os)) {}

  bool CanPick() const override { return os_ && os_->HasFileChooser(); }
  void PickImage(std::string_view title, std::string_view mimeFilter,
                 std::function<void(std::optional<std::string>)> onPicked) override;

  // The patterns of the picture files a pick offers.
  static std::vector<std::string> ImagePatterns();
  // The user's pictures folder, else the home folder, else none.
  static std::filesystem::path PicturesFolder();

 private:
  std::shared_ptr<engine::IOperatingSystem> os_;
};

}  // namespace velmora

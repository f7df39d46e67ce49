/*
 * Opens the system's file chooser on the pictures folder and hands the chosen path, or none, to a
 * callback. PickImage doesn't wait for the answer; a detached coroutine delivers it.
 */
#include "account/DesktopImagePicker.h"

#include <cstdlib>

namespace velmora {

std::vector<std::string> DesktopImagePicker::ImagePatterns() {
  return {"*.png", "*.jpg", "*.jpeg", "*.PNG", "*.JPG", "*.JPEG"};
}

std::filesystem::path DesktopImagePicker::PicturesFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  std::error_code ec;
  for (const auto* name : {"Pictures", "Изображения"}) {
    auto folder = std::filesystem::path(home) / name;
    if (std::filesystem::is_directory(folder, ec)) return folder;
  }
  return home;
}

namespace {

// Both parameters are taken by value, so the coroutine owns them across the co_await.
engine::Task<void> AnswerWhenChosen(engine::Task<std::optional<std::filesystem::path>> chosen,
                                    std::function<void(std::optional<std::string>)> onPicked) {
  std::optional<std::string> path;
  try {
    if (auto file = co_await chosen) path = file->string();
  } catch (const std::exception&) {
    // A chooser that could not answer is a cancelled pick.
  }
  // Called outside the try block, so an exception from the callback isn't mistaken for a cancelled
  // pick.
  if (onPicked) onPicked(path);
}

}  // namespace

void DesktopImagePicker::PickImage(std::string_view title, std::string_view /*mimeFilter*/,
                                   std::function<void(std::optional<std::string>)> onPicked) {
  engine::FileChoice choice{std::string(title), "PNG, JPEG", ImagePatterns(), PicturesFolder()};
  AnswerWhenChosen(os_->ChooseFileAsync(std::move(choice)), std::move(onPicked)).Forget();
}

}  // namespace velmora

#pragma once

#include <filesystem>
#include <string>

#include "ui/localization/BuiltInText.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// What a second start on a data folder that a running copy holds tells the
// user before it ends: in the language the folder's settings name (else the
// system's), on the console, and in the window when there is one, where it
// waits until the user closes the notice or the window. Nothing is written
// to the folder on the way.
class DataFolderInUseNotice {
 public:
  static constexpr BuiltInText kTitle{"app.folder_in_use.title", "Velmora уже открыта", "Velmora is already open"};
  static constexpr BuiltInText kText{
      "app.folder_in_use.text",
      "Другое окно Velmora уже работает с этой папкой данных. Сначала закройте его: два окна с одной папкой "
      "отменяли бы изменения друг друга.",
      "Another Velmora window is using this data folder. Close that window first: two windows on one folder would "
      "undo each other's changes."};

  // The notice's text with the folder, in the language of `localization`.
  static std::string Text(ILocalizationService* localization, const std::filesystem::path& folder);

  // Says it on the console (standard error) and, with `window`, in the
  // window until it is closed (or for `maxFrames` frames when that is not
  // negative). Needs the current runtime (its preferences read only).
  static void Tell(const std::filesystem::path& folder, bool window, long maxFrames = -1);
};

}  // namespace velmora

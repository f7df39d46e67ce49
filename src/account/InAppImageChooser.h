#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace velmora {

// The profile's own picture chooser, for a desktop that has none: a card
// over the screen listing one folder's sub-folders and PNG and JPEG files
// (hidden ones left out, folders first, each by name). A folder opens, a file
// is the answer, "Up" opens the parent folder and "Cancel" answers none.
class InAppImageChooser : public std::enable_shared_from_this<InAppImageChooser> {
 public:
  struct Texts {
    std::string title;
    std::string up;
    std::string cancel;
    // Shown when the folder holds nothing to offer.
    std::string empty;
  };
  static constexpr std::string_view kName = "profile-chooser";
  static constexpr std::string_view kUpName = "profile-chooser-up";
  static constexpr std::string_view kCancelName = "profile-chooser-cancel";
  static constexpr std::string_view kFolderName = "profile-chooser-folder";
  static constexpr std::string_view kEntryClass = "profile-chooser__entry";
  static constexpr std::string_view kFolderEntryClass = "profile-chooser__entry--folder";

  // Lays the chooser over `host` in `folder`; `onDone` gets the chosen
  // file's path or none, once, and the chooser is gone by then.
  static std::shared_ptr<InAppImageChooser> Open(engine::ui::VisualElement& host, Texts texts,
                                                 std::filesystem::path folder,
                                                 std::function<void(std::optional<std::string>)> onDone);

  // Removes the chooser without an answer.
  void Close();
  bool IsOpen() const { return root_ != nullptr; }
  const std::filesystem::path& Folder() const { return folder_; }
  // The listed entries' buttons, in order.
  const std::vector<std::shared_ptr<engine::ui::Button>>& Entries() const { return entries_; }

  static bool IsPictureFile(const std::filesystem::path& file);

 private:
  InAppImageChooser(Texts texts, std::function<void(std::optional<std::string>)> onDone);
  void Build(engine::ui::VisualElement& host);
  void ShowFolder(std::filesystem::path folder);
  void Finish(std::optional<std::string> answer);

  Texts texts_;
  std::function<void(std::optional<std::string>)> onDone_;
  std::filesystem::path folder_;
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Label> folderLabel_;
  std::shared_ptr<engine::ui::ScrollView> list_;
  std::vector<std::shared_ptr<engine::ui::Button>> entries_;
};

}  // namespace velmora

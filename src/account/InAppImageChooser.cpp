/*
 * Browses the file system inside the app's own UI and hands one picked path to a callback. Open
 * builds the card once and fills it with the first folder; a click on a folder or on Up then runs
 * ShowFolder again, which replaces the listing in the same card. A picture or Cancel goes through
 * Finish, which takes the card down before it answers, while Close takes it down silently. The
 * button handlers hold weak pointers, so the caller has to keep the returned chooser for the
 * buttons to work.
 */
#include "account/InAppImageChooser.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace velmora {

namespace {

std::shared_ptr<engine::ui::Button> MakeButton(std::string_view name, std::string text, std::string_view classes) {
  auto button = std::make_shared<engine::ui::Button>();
  button->SetName(std::string(name));
  button->SetText(std::move(text));
  for (const auto& name : engine::text::Split(classes, ' ', engine::text::SplitRemoveEmpty)) button->AddToClassList(name);
  return button;
}

}  // namespace

InAppImageChooser::InAppImageChooser(Texts texts, std::function<void(std::optional<std::string>)> onDone)
    : texts_(std::move(texts)), onDone_(std::move(onDone)) {}

std::shared_ptr<InAppImageChooser> InAppImageChooser::Open(engine::ui::VisualElement& host, Texts texts,
                                                           std::filesystem::path folder,
                                                           std::function<void(std::optional<std::string>)> onDone) {
  // Plain new, because the constructor is private and make_shared could not call it. The shared
  // pointer must exist before Build, whose weak_from_this would otherwise yield an empty pointer
  // and dead buttons.
  std::shared_ptr<InAppImageChooser> chooser(new InAppImageChooser(std::move(texts), std::move(onDone)));
  chooser->Build(host);
  chooser->ShowFolder(std::move(folder));
  return chooser;
}

bool InAppImageChooser::IsPictureFile(const std::filesystem::path& file) {
  // Lower-casing first lets "Cat.JPG" pass as ".jpg"; only the last extension counts, so
  // "cat.png.txt" is refused.
  const auto extension = engine::text::ToLower(file.extension().string());
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

void InAppImageChooser::Build(engine::ui::VisualElement& host) {
  root_ = std::make_shared<engine::ui::VisualElement>(std::string(kName));
  root_->AddToClassList("shell-scrim");
  auto card = std::make_shared<engine::ui::VisualElement>("profile-chooser-card");
  card->AddToClassList("shell-card");
  card->AddToClassList("profile-chooser__card");
  auto title = std::make_shared<engine::ui::Label>(texts_.title);
  title->AddToClassList("shell-title");
  folderLabel_ = std::make_shared<engine::ui::Label>();
  folderLabel_->SetName(std::string(kFolderName));
  folderLabel_->AddToClassList("profile-chooser__folder");
  list_ = std::make_shared<engine::ui::ScrollView>();
  list_->AddToClassList("profile-chooser__list");
  auto buttons = std::make_shared<engine::ui::VisualElement>();
  buttons->AddToClassList("shell-buttons");
  std::weak_ptr<InAppImageChooser> self = weak_from_this();
  auto up = MakeButton(kUpName, texts_.up, "shell-button shell-button--secondary");
  up->Clicked().Add([self] {
    // From "/pictures/cats" this goes to "/pictures"; the root is its own parent, so Up stays
    // there.
    if (auto chooser = self.lock()) chooser->ShowFolder(chooser->folder_.parent_path());
  });
  auto cancel = MakeButton(kCancelName, texts_.cancel, "shell-button shell-button--secondary");
  cancel->Clicked().Add([self] {
    if (auto chooser = self.lock()) chooser->Finish(std::nullopt);
  });
  buttons->Add(up);
  buttons->Add(cancel);
  card->Add(title);
  card->Add(folderLabel_);
  card->Add(list_);
  card->Add(buttons);
  root_->Add(card);
  host.Add(root_);
}

void InAppImageChooser::ShowFolder(std::filesystem::path folder) {
  // A null root_ means the chooser was closed, and there is no card left to fill.
  if (!root_) return;
  // A relative folder of one part, such as "cats", has an empty parent, so Up from it lands at the
  // root.
  if (folder.empty()) folder = "/";
  folder_ = std::move(folder);
  folderLabel_->SetText(folder_.string());
  for (auto& entry : entries_) entry->RemoveFromHierarchy();
  entries_.clear();
  // The label for an empty folder is not in entries_, so the content is cleared as well.
  if (auto* content = list_->ContentContainer()) content->Clear();

  std::vector<std::filesystem::path> folders, pictures;
  std::error_code ec;
  // The error code keeps the iteration from throwing: a folder that can't be opened gives no
  // entries and shows the empty label, and a failure midway keeps what was read so far.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& path = it->path();
    if (path.filename().string().starts_with('.')) continue;
    std::error_code kind;
    // An entry whose kind can't be read answers false here and below, and is left out.
    if (it->is_directory(kind)) {
      folders.push_back(path);
    } else if (it->is_regular_file(kind) && IsPictureFile(path)) {
      pictures.push_back(path);
    }
  }
  auto byName = [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return engine::text::CompareIgnoreCase(a.filename().string(), b.filename().string()) < 0;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(pictures.begin(), pictures.end(), byName);

  std::weak_ptr<InAppImageChooser> self = weak_from_this();
  for (const auto& path : folders) {
    auto entry = MakeButton("", path.filename().string() + "/", std::string(kEntryClass) + " " + std::string(kFolderEntryClass));
    entry->Clicked().Add([self, path] {
      if (auto chooser = self.lock()) chooser->ShowFolder(path);
    });
    entries_.push_back(entry);
  }
  for (const auto& path : pictures) {
    auto entry = MakeButton("", path.filename().string(), kEntryClass);
    entry->Clicked().Add([self, path] {
      if (auto chooser = self.lock()) chooser->Finish(path.string());
    });
    entries_.push_back(entry);
  }
  for (auto& entry : entries_) list_->Add(entry);
  if (entries_.empty()) {
    auto empty = std::make_shared<engine::ui::Label>(texts_.empty);
    empty->AddToClassList("profile-chooser__empty");
    list_->Add(empty);
  }
}

void InAppImageChooser::Close() {
  // Moving the pointer out empties root_ before the card is detached, so IsOpen() is already false
  // by then and a second Close finds nothing to remove.
  if (auto root = std::move(root_)) root->RemoveFromHierarchy();
  entries_.clear();
}

void InAppImageChooser::Finish(std::optional<std::string> answer) {
  // Closing comes first so that the callback finds the card gone and can put up something else in
  // its place.
  Close();
  if (auto done = std::move(onDone_)) done(std::move(answer));
}

}  // namespace velmora

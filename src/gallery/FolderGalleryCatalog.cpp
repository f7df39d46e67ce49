/*
 * Finds the first usable gallery folder on disk and turns its catalogue file into one result that
 * is kept from then on. LoadAsync does this on the calling thread and hands back a completed task.
 * Load walks CandidateFolders in order, skips what IsCatalogFolder refuses and gives the rest to
 * LoadFrom; an exception from there becomes a warning and the search goes on. cached_ is set by a
 * success and by the final failure alike, so later calls do not search the disk again.
 */
#include "gallery/FolderGalleryCatalog.h"

#include <exception>
#include <fstream>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "gallery/GalleryCatalogText.h"

namespace velmora {

namespace {

std::filesystem::path Relative(std::string_view folder) { return std::filesystem::path(std::string(folder)); }

// The error_code overload makes a missing or unreachable path count as "not a file" instead of
// throwing.
bool IsFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

std::string ReadText(const std::filesystem::path& file) {
  auto text = engine::files::ReadAllText(file);
  if (!text) throw std::runtime_error("cannot read " + file.string());
  // A UTF-8 byte-order mark is not part of the text.
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return *text;
}

}  // namespace

FolderGalleryCatalog::FolderGalleryCatalog(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

std::vector<std::filesystem::path> FolderGalleryCatalog::CandidateFolders() {
  std::vector<std::filesystem::path> folders;
  auto& runtime = engine::Runtime::Current();
  if (!runtime.AssetsPath().empty()) {
    std::error_code ec;
    // Made absolute first, because a relative path such as "assets" has an empty parent_path and
    // both folders beside it would be lost.
    auto parent = std::filesystem::absolute(runtime.AssetsPath(), ec).parent_path();
    if (!parent.empty()) {
      folders.push_back(parent / Relative(kExportFolder));
      folders.push_back(parent / Relative(kSideFolder) / Relative(kRelativeFolder));
    }
  }
  if (!runtime.GeneratedAssetsPath().empty()) folders.push_back(runtime.GeneratedAssetsPath() / Relative(kRelativeFolder));
  if (!runtime.PersistentDataPath().empty()) folders.push_back(runtime.PersistentDataPath() / Relative(kRelativeFolder));
  return folders;
}

bool FolderGalleryCatalog::IsCatalogFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  return IsFile(folder / Relative(kLinesFile)) || IsFile(folder / Relative(kDocumentFile));
}

engine::Task<GalleryCatalogResultPtr> FolderGalleryCatalog::LoadAsync(engine::CancellationToken token,
                                                                      GalleryProgressPtr progress) {
  token.ThrowIfCancellationRequested();
  // Reported as complete before the read starts; the zero total tells the receiver that there are
  // no byte counts to show.
  if (progress) progress->Report(GalleryLoadProgress(1.0f, 0, 0));
  return engine::FromResult(Load());
}

GalleryCatalogResultPtr FolderGalleryCatalog::Load() {
  if (cached_) return cached_;
  for (const auto& folder : CandidateFolders()) {
    if (!IsCatalogFolder(folder)) continue;
    try {
      cached_ = LoadFrom(folder);
      return cached_;
    } catch (const std::exception& e) {
      if (log_) log_->Warning("The gallery folder " + folder.string() + " cannot be read: " + e.what());
    }
  }
  // Reached when no candidate qualified and also when those that did all threw, so both cases
  // carry the same status text.
  cached_ = GalleryCatalogText::Failed(GalleryCatalogText::kFolderSourceName, GalleryCatalogText::kFolderMissingText);
  return cached_;
}

GalleryCatalogResultPtr FolderGalleryCatalog::LoadFrom(const std::filesystem::path& folder) {
  std::vector<GalleryEntry> entries;
  auto lines = folder / Relative(kLinesFile);
  auto document = folder / Relative(kDocumentFile);
  if (IsFile(lines)) {
    std::ifstream stream(lines, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot open " + lines.string());
    // peek gives the byte as a non-negative int and does not consume it. An empty file gives
    // end-of-file here and then parses to no entries.
    if (stream.peek() == 0xEF) stream.ignore(3);
    entries = GalleryCatalogText::ParseLines(stream);
  } else if (IsFile(document)) {
    entries = GalleryCatalogText::ParseDocument(ReadText(document));
  }
  // Has to run before Parsed, which counts the entries for the status text.
  GalleryCatalogText::CleanUp(entries);
  auto titleFile = folder / Relative(kTitleFile);
  std::string title = GalleryCatalogText::TitleOrDefault(IsFile(titleFile) ? ReadText(titleFile) : std::string());
  return GalleryCatalogText::Parsed(GalleryCatalogText::kFolderSourceName, folder.string(), title, std::move(entries));
}

}  // namespace velmora

#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "gallery/IGalleryCatalog.h"

namespace velmora {

// The gallery catalogue from a folder on disk: the first candidate folder
// that holds the lines file or the document file is read (the lines file
// wins), with the title file beside it. Candidates, in order: beside the
// built-in assets folder, in the build's generated content and in the data
// folder. A folder that cannot be read is logged and passed over. The first
// result, also "no folder found", is kept for the process.
class FolderGalleryCatalog final : public IGalleryCatalog {
 public:
  static constexpr std::string_view kLinesFile = "catalog.jsonl";
  static constexpr std::string_view kDocumentFile = "catalog.json";
  static constexpr std::string_view kTitleFile = "title.txt";
  // Relative to the parent of the assets folder.
  static constexpr std::string_view kExportFolder = "content/export/gallery/full";
  static constexpr std::string_view kSideFolder = "content/gallery";
  // Relative to the generated content and the data folder.
  static constexpr std::string_view kRelativeFolder = "gallery";

  using Deps = engine::Inject<engine::InjectOptional<ILogService>>;
  explicit FolderGalleryCatalog(std::shared_ptr<ILogService> log);

  engine::Task<GalleryCatalogResultPtr> LoadAsync(engine::CancellationToken token,
                                                  GalleryProgressPtr progress) override;

  static std::vector<std::filesystem::path> CandidateFolders();
  static bool IsCatalogFolder(const std::filesystem::path& folder);

 private:
  GalleryCatalogResultPtr Load();
  static GalleryCatalogResultPtr LoadFrom(const std::filesystem::path& folder);

  std::shared_ptr<ILogService> log_;
  GalleryCatalogResultPtr cached_;
};

}  // namespace velmora

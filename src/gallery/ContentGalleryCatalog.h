#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/scene/content/AsyncOperationHandle.h"
#include "gallery/IGalleryCatalog.h"

namespace velmora {

// The gallery catalogue from the engine's content system: downloads the
// gallery label's packages (with progress), then reads the catalogue in the
// document form, else in the lines form, and the title. The first result
// that is built (also a failure) is kept for the process; a cancelled load
// keeps nothing. A failed download is not kept: the next load tries again.
class ContentGalleryCatalog final : public IGalleryCatalog,
                                    public std::enable_shared_from_this<ContentGalleryCatalog> {
 public:
  static constexpr std::string_view kContentLabel = "gallery";
  static constexpr std::string_view kDocumentKey = "gallery/catalog";
  static constexpr std::string_view kLinesKey = "gallery/catalog-lines";
  static constexpr std::string_view kTitleKey = "gallery/title";

  using Deps = engine::Inject<engine::InjectOptional<ILogService>>;
  explicit ContentGalleryCatalog(std::shared_ptr<ILogService> log);

  engine::Task<GalleryCatalogResultPtr> LoadAsync(engine::CancellationToken token,
                                                  GalleryProgressPtr progress) override;

 private:
  engine::Task<bool> DownloadContentAsync(engine::CancellationToken token, GalleryProgressPtr progress);
  engine::Task<std::string> LoadTextAsync(std::string key, engine::CancellationToken token);
  static void ReportProgress(const engine::AsyncOperationHandle<void>& operation, IProgress<GalleryLoadProgress>* sink);
  void Warn(std::string_view message) const;

  std::shared_ptr<ILogService> log_;
  GalleryCatalogResultPtr cached_;
};

}  // namespace velmora

/*
 * Builds the gallery catalogue step by step: the content is downloaded, the document text is
 * tried, then the lines text, and the cleaned entries are joined with the title. LoadAsync drives
 * these steps and is the one method that writes the kept result. Its helpers turn ordinary
 * failures into false or an empty string but let a cancellation through, so a cancelled load
 * leaves by exception before anything is stored and the next call starts again from the download.
 */
#include "gallery/ContentGalleryCatalog.h"

#include <exception>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Text.h"
#include "engine/scene/content/ContentSystem.h"
#include "gallery/GalleryCatalogText.h"

namespace velmora {

namespace {

// Releases an operation when the scope ends, whatever way it ends.
template <class T>
struct ReleaseOnExit {
  // A reference, so the handle must be declared before this guard: locals are destroyed in reverse
  // order, and the handle is still there when the guard releases it.
  const engine::AsyncOperationHandle<T>& handle;
  ~ReleaseOnExit() {
    if (handle.IsValid()) handle.Release();
  }
};

}  // namespace

ContentGalleryCatalog::ContentGalleryCatalog(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

void ContentGalleryCatalog::Warn(std::string_view message) const {
  if (log_) log_->Warning(message);
}

engine::Task<GalleryCatalogResultPtr> ContentGalleryCatalog::LoadAsync(engine::CancellationToken token,
                                                                       GalleryProgressPtr progress) {
  // Keeps this object alive inside the coroutine, because members are used after each wait and the
  // caller may have dropped its own reference by then.
  auto self = engine::KeepAlive(this);
  // Comes before the cancellation check, so a kept result, even a kept failure, is answered to a
  // caller whose token is already cancelled.
  if (cached_) {
    if (progress) progress->Report(GalleryLoadProgress(1.0f, 0, 0));
    co_return cached_;
  }
  token.ThrowIfCancellationRequested();
  const auto source = GalleryCatalogText::kContentSourceName;
  if (!co_await DownloadContentAsync(token, progress)) {
    // Not kept: a download that failed (offline, a server error) is tried
    // again by the next load.
    co_return GalleryCatalogText::Failed(source, GalleryCatalogText::kDownloadFailedText);
  }
  bool linesForm = false;
  std::string text = co_await LoadTextAsync(std::string(kDocumentKey), token);
  // Blank stands for a missing asset, a failed load and an empty text alike; each of them leads on
  // to the lines form.
  if (engine::text::IsBlank(text)) {
    text = co_await LoadTextAsync(std::string(kLinesKey), token);
    linesForm = !engine::text::IsBlank(text);
  }
  if (engine::text::IsBlank(text)) {
    // Kept, unlike the download failure above, so later calls get this answer without downloading
    // or reading again.
    cached_ = GalleryCatalogText::Failed(source, GalleryCatalogText::kCatalogMissingText);
    co_return cached_;
  }
  std::vector<GalleryEntry> entries;
  try {
    // The form that supplied the text picks the parser. CleanUp sits in the same try, so an
    // exception from it also ends as a parse failure.
    entries = linesForm ? GalleryCatalogText::ParseLines(text) : GalleryCatalogText::ParseDocument(text);
    GalleryCatalogText::CleanUp(entries);
  } catch (const std::exception& e) {
    Warn(std::string("The gallery catalogue cannot be parsed: ") + e.what());
    cached_ = GalleryCatalogText::Failed(source, GalleryCatalogText::kParseFailedText);
    co_return cached_;
  }
  // Read last, so a catalogue that cannot be parsed costs no title load. A title that fails to
  // load arrives here as an empty string and does not fail the catalogue; a cancellation here
  // discards the parsed entries.
  std::string title = GalleryCatalogText::TitleOrDefault(co_await LoadTextAsync(std::string(kTitleKey), token));
  cached_ = GalleryCatalogText::Parsed(source, std::string(), title, std::move(entries));
  co_return cached_;
}

engine::Task<bool> ContentGalleryCatalog::DownloadContentAsync(engine::CancellationToken token,
                                                               GalleryProgressPtr progress) {
  auto self = engine::KeepAlive(this);
  auto operation = engine::ContentSystem::DownloadDependenciesAsync(std::string(kContentLabel), false);
  ReleaseOnExit<void> release{operation};
  try {
    ReportProgress(operation, progress.get());
    // Polled rather than simply awaited, so that progress is reported and a cancellation noticed
    // while the download is still running.
    while (!operation.IsDone()) {
      token.ThrowIfCancellationRequested();
      ReportProgress(operation, progress.get());
      co_await engine::Yield();
    }
    // The operation is done by now; this wait is for its outcome, and an exception it throws goes
    // to the handlers below.
    co_await operation.Task();
    token.ThrowIfCancellationRequested();
    ReportProgress(operation, progress.get());
    if (operation.Status() == engine::AsyncOperationStatus::Succeeded) {
      auto status = operation.GetDownloadStatus();
      if (progress) progress->Report(GalleryLoadProgress(1.0f, status.DownloadedBytes, status.TotalBytes));
      co_return true;
    }
    Warn("The gallery content could not be downloaded.");
    co_return false;
  } catch (const engine::OperationCanceledException&) {
    // Must get through: answered as false, a cancelled load would look to LoadAsync like a failed
    // download.
    throw;
  } catch (const std::exception& e) {
    Warn(std::string("The gallery content download failed: ") + e.what());
    co_return false;
  }
}

engine::Task<std::string> ContentGalleryCatalog::LoadTextAsync(std::string key, engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  auto operation = engine::ContentSystem::LoadAssetAsync<engine::TextAsset>(key);
  ReleaseOnExit<std::shared_ptr<engine::TextAsset>> release{operation};
  try {
    auto asset = co_await operation.Task();
    token.ThrowIfCancellationRequested();
    // The text reaches the task's result before the guard releases the asset, since locals are
    // destroyed after the returned value is stored.
    if (operation.Status() == engine::AsyncOperationStatus::Succeeded && asset) co_return asset->Text();
    co_return std::string();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    Warn("The gallery text " + key + " cannot be loaded: " + e.what());
    co_return std::string();
  }
}

void ContentGalleryCatalog::ReportProgress(const engine::AsyncOperationHandle<void>& operation,
                                           IProgress<GalleryLoadProgress>* sink) {
  if (!sink || !operation.IsValid()) return;
  auto status = operation.GetDownloadStatus();
  float percent = status.Percent();
  // Falls back to the operation's own progress while the download status shows none: Percent 0
  // with PercentComplete 0.4 reports 0.4, while Percent 0.25 reports 0.25.
  float fraction = percent > 0.0f ? percent : operation.PercentComplete();
  sink->Report(GalleryLoadProgress(fraction, status.DownloadedBytes, status.TotalBytes));
}

}  // namespace velmora

#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "engine/core/BoundedCache.h"
#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "engine/scene/ImageCodec.h"
#include "learning/IRemoteImageCache.h"

namespace velmora::learning {

// Pictures by reference. References: absolute http(s) addresses, backend
// paths ("/..."), backend media references ("media:<path>[?query]", fetched
// from the backend's media route with the user's bearer) and built-in image
// paths. The bearer goes only to the backend's own host, and only over https
// (or to a loopback backend).
//
// Textures are kept in memory up to kMaxMemoryBytes of pixels, the least
// recently used let go first (a screen that shows one keeps it alive).
// Downloaded bytes are kept under `<data>/image_cache/<sha-256 of the
// reference>.img`, at most kMaxDiskBytes of them: after each store the
// files least recently stored or read go first (a read from disk renews a
// file's time). Files are read, decoded and written (atomically) by the
// engine's workers, never on the main thread; a download stops as soon as it
// passes 10 MiB and nothing of it is decoded or stored. A picture may
// declare at most the screen's budget of pixels (ImageCodec::
// kScreenPixelBudget), checked from its header before it is decoded. One
// reference is fetched (from disk or the network) at most once at a time.

class RemoteImageCache final : public IRemoteImageCache, public std::enable_shared_from_this<RemoteImageCache> {
 public:
  static constexpr std::string_view kCacheFolder = "image_cache";
  static constexpr std::string_view kCacheExtension = ".img";
  static constexpr std::string_view kMediaCacheFolder = "media";
  static constexpr std::string_view kMediaPrefix = "media:";
  static constexpr std::string_view kMediaPathPrefix = "/api/media/";
  static constexpr std::uint64_t kMaxImageBytes = 10485760;
  static constexpr std::size_t kMaxMemoryBytes = std::size_t{64} << 20;
  static constexpr std::uintmax_t kMaxDiskBytes = std::uintmax_t{128} << 20;
  static constexpr int kTimeoutSeconds = 30;

  // Where a reference is fetched from; empty address for a built-in image.
  struct RemoteTarget {
    std::string Address;
    bool NeedsToken = false;
  };

  using Deps = engine::Inject<ILogService, engine::InjectOptional<IAuthTokenProvider>, IServerChoice>;
  RemoteImageCache(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthTokenProvider> tokens,
                   std::shared_ptr<IServerChoice> server);
  ~RemoteImageCache() override;

  bool TryGetCached(std::string_view reference, std::shared_ptr<engine::Texture2D>& texture) override;
  engine::Task<std::shared_ptr<engine::Texture2D>> GetImageAsync(std::string reference,
                                                                  engine::CancellationToken token) override;

  static std::string NormalizeReference(std::string_view reference);
  std::optional<RemoteTarget> TryResolveRemoteUrl(const std::string& key) const;
  static std::string GetImageCacheFileName(std::string_view key);
  // The file of a reference; media references lie in the media folder.
  static std::filesystem::path GetCachePath(std::string_view key);
  static bool IsMediaReference(std::string_view key);
  // The file of a built-in image, if there is one.
  static std::optional<std::filesystem::path> LocateResource(std::string_view reference);
  // Whether the address is the backend's own host over https (or loopback).
  bool MaySendToken(std::string_view address) const;
  // Deletes the oldest cache files (by modification time) under `folder`
  // until they hold at most maxBytes, never `keep`. Worker threads.
  static void TrimDiskCache(const std::filesystem::path& folder, std::uintmax_t maxBytes,
                            const std::filesystem::path& keep);

  // What memory holds: textures and the bytes of their pixels.
  std::size_t MemoryCount() const { return memory_.Count(); }
  std::size_t MemoryBytes() const { return memory_.Bytes(); }

 private:
  using TexturePtr = std::shared_ptr<engine::Texture2D>;
  template <class V>
  using KeyMap = std::unordered_map<std::string, V, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  engine::Task<TexturePtr> FetchAsync(std::string key, std::optional<RemoteTarget> target);
  // Reads and decodes a file on a worker; a cache file that does not decode
  // is deleted there, one that does has its time renewed.
  engine::Task<TexturePtr> DecodeFileAsync(std::filesystem::path file, bool cacheFile);
  engine::Task<TexturePtr> DownloadAsync(const std::string& key, const RemoteTarget& target,
                                         const std::filesystem::path& path);
  engine::Task<std::string> GetBearerTokenAsync();
  // How pictures of this cache are decoded: not readable, the screen's budget.
  static engine::ImageDecodeOptions PictureOptions();
  TexturePtr FromMemory(const std::string& key);
  void Remember(const std::string& key, const TexturePtr& texture);
  // Drops every media picture: from memory and from the disk.
  void ForgetMediaPictures();
  std::int64_t SessionGeneration() const { return tokens_ ? tokens_->SessionGeneration() : 0; }

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> server_;
  engine::BoundedCache<std::string, TexturePtr, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> memory_{
      {std::numeric_limits<std::size_t>::max(), kMaxMemoryBytes}};
  KeyMap<engine::Task<TexturePtr>> inFlight_;
  std::mutex inFlightLock_;
  engine::EventToken sessionToken_;
};

}  // namespace velmora::learning

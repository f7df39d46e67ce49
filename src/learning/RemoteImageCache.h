#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "learning/IRemoteImageCache.h"

namespace velmora::learning {

// Pictures by reference, kept as textures in memory for the life of the
// service and, for remote ones, as their downloaded bytes under
// `<data>/image_cache/<sha-256 of the reference>.img` (written atomically).
// References: absolute http(s) addresses, backend paths ("/..."), backend
// media references ("media:<path>[?query]", fetched from the backend's media
// route with the user's bearer) and built-in image paths. The bearer goes
// only to the backend's own host, and only over https (or to a loopback
// backend); a download above 10 MiB is dropped before it is decoded or stored.
class RemoteImageCache final : public IRemoteImageCache, public std::enable_shared_from_this<RemoteImageCache> {
 public:
  static constexpr std::string_view kCacheFolder = "image_cache";
  static constexpr std::string_view kCacheExtension = ".img";
  static constexpr std::string_view kMediaCacheFolder = "media";
  static constexpr std::string_view kMediaPrefix = "media:";
  static constexpr std::string_view kMediaPathPrefix = "/api/media/";
  static constexpr std::uint64_t kMaxImageBytes = 10485760;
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
  static std::shared_ptr<engine::Texture2D> DecodeTexture(std::span<const std::uint8_t> bytes);
  static std::shared_ptr<engine::Texture2D> LoadFromResources(std::string_view reference);
  // Whether the address is the backend's own host over https (or loopback).
  bool MaySendToken(std::string_view address) const;

 private:
  using TexturePtr = std::shared_ptr<engine::Texture2D>;
  template <class V>
  using KeyMap = std::unordered_map<std::string, V, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  TexturePtr TryLoadFromDisk(const std::filesystem::path& path);
  void TryDeleteFile(const std::filesystem::path& path);
  void WriteCacheFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      const std::string& address);
  engine::Task<TexturePtr> DownloadImageAsync(std::string key, RemoteTarget target, std::filesystem::path path);
  engine::Task<std::string> GetBearerTokenAsync();
  TexturePtr FromMemory(const std::string& key) const;
  // Drops every media picture: from memory and from the disk.
  void ForgetMediaPictures();
  std::int64_t SessionGeneration() const { return tokens_ ? tokens_->SessionGeneration() : 0; }

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> server_;
  KeyMap<TexturePtr> memory_;
  KeyMap<engine::Task<TexturePtr>> inFlight_;
  std::mutex inFlightLock_;
  engine::EventToken sessionToken_;
};

}  // namespace velmora::learning

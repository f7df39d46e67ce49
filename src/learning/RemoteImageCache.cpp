#include "learning/RemoteImageCache.h"

#include <array>

#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/TextureDownloadHandler.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"

namespace velmora::learning {

namespace text = engine::text;
using text::StringComparison;

namespace {
constexpr std::string_view kLogPrefix = "Image cache: ";
constexpr std::array<std::string_view, 2> kResourcePrefixes = {"assets/resources/", "resources/"};

struct AddressParts {
  std::string scheme;
  std::string host;
};

// The scheme and host of an absolute http(s) address (lower case), if it is one.
std::optional<AddressParts> ParseHttpAddress(std::string_view address) {
  auto marker = address.find("://");
  if (marker == std::string_view::npos) return std::nullopt;
  std::string scheme = text::ToLower(address.substr(0, marker));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = address.substr(marker + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view host = rest;
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty() || host.find_first_of(" \t\\") != std::string_view::npos) return std::nullopt;
  return AddressParts{scheme, text::ToLower(host)};
}

bool IsLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }
}  // namespace

RemoteImageCache::RemoteImageCache(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthTokenProvider> tokens,
                                   std::shared_ptr<IServerChoice> server)
    : log_(std::move(log)), tokens_(std::move(tokens)), server_(std::move(server)) {
  if (tokens_) sessionToken_ = tokens_->SessionChanged().Add([this](std::int64_t) { ForgetMediaPictures(); });
}

RemoteImageCache::~RemoteImageCache() {
  if (tokens_) tokens_->SessionChanged().Remove(sessionToken_);
}

bool RemoteImageCache::IsMediaReference(std::string_view key) {
  return text::StartsWith(key, kMediaPrefix, StringComparison::OrdinalIgnoreCase);
}

void RemoteImageCache::ForgetMediaPictures() {
  std::erase_if(memory_, [](const auto& entry) { return IsMediaReference(entry.first); });
  const auto folder = engine::Application::PersistentDataPath() / std::string(kCacheFolder) /
                      std::string(kMediaCacheFolder);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error && log_) log_->Warning(std::string(kLogPrefix) + "cannot forget the media pictures: " + error.message());
}

std::string RemoteImageCache::NormalizeReference(std::string_view reference) {
  if (text::IsBlank(reference)) return {};
  std::string result;
  result.reserve(reference.size());
  for (char c : reference) {
    if (c == '\r' || c == '\n') continue;
    result.push_back(c == '\\' ? '/' : c);
  }
  return text::Trim(text::Trim(result), "\"'");
}

std::optional<RemoteImageCache::RemoteTarget> RemoteImageCache::TryResolveRemoteUrl(const std::string& key) const {
  if (ParseHttpAddress(key)) return RemoteTarget{key, false};
  if (key.size() >= 1 && key[0] == '/' && !(key.size() >= 2 && key[1] == '/')) {
    return RemoteTarget{server_->BuildUrl(key), false};
  }
  if (IsMediaReference(key)) {
    std::string rest = text::Trim(std::string_view(key).substr(kMediaPrefix.size()));
    auto question = rest.find('?');
    std::string path = text::Trim(std::string_view(rest).substr(0, question));
    std::string query = question == std::string::npos ? std::string() : text::Trim(std::string_view(rest).substr(question + 1));
    if (path.empty()) return std::nullopt;
    std::string address = server_->BuildUrl(std::string(kMediaPathPrefix) + engine::url::EscapeDataString(path));
    if (!text::IsBlank(query)) address += "?" + query;
    return RemoteTarget{address, true};
  }
  return std::nullopt;
}

bool RemoteImageCache::MaySendToken(std::string_view address) const {
  auto target = ParseHttpAddress(address);
  auto backend = ParseHttpAddress(server_->BaseUrl());
  if (!target || !backend || target->host != backend->host) return false;
  return target->scheme == "https" || IsLoopbackHost(target->host);
}

std::string RemoteImageCache::GetImageCacheFileName(std::string_view key) {
  return engine::crypto::ToHex(engine::crypto::Sha256(key));
}

std::filesystem::path RemoteImageCache::GetCachePath(std::string_view key) {
  auto folder = engine::Application::PersistentDataPath() / std::string(kCacheFolder);
  if (IsMediaReference(key)) folder /= std::string(kMediaCacheFolder);
  return folder / (GetImageCacheFileName(key) + std::string(kCacheExtension));
}

std::shared_ptr<engine::Texture2D> RemoteImageCache::DecodeTexture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  auto texture = engine::ImageCodec::Decode(bytes);
  if (texture) texture->SetReadable(false);
  return texture;
}

std::shared_ptr<engine::Texture2D> RemoteImageCache::LoadFromResources(std::string_view reference) {
  std::string path = NormalizeReference(reference);
  for (auto prefix : kResourcePrefixes) {
    if (text::StartsWith(path, prefix, StringComparison::OrdinalIgnoreCase)) {
      path = path.substr(prefix.size());
      break;
    }
  }
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  if (text::IsBlank(path) || !engine::Resources::IsSafePath(path)) return nullptr;
  auto file = engine::Resources::Locate(path, {".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  auto bytes = engine::files::ReadAllBytes(*file);
  return bytes ? DecodeTexture(*bytes) : nullptr;
}

RemoteImageCache::TexturePtr RemoteImageCache::FromMemory(const std::string& key) const {
  auto found = memory_.find(key);
  return found != memory_.end() && engine::IsAlive(found->second) ? found->second : nullptr;
}

bool RemoteImageCache::TryGetCached(std::string_view reference, std::shared_ptr<engine::Texture2D>& texture) {
  texture = nullptr;
  std::string key = NormalizeReference(reference);
  if (key.empty()) return false;
  if (auto found = memory_.find(key); found != memory_.end()) {
    if (!engine::IsAlive(found->second)) return false;
    texture = found->second;
    return true;
  }
  if (TryResolveRemoteUrl(key)) {
    auto path = GetCachePath(key);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return false;
    texture = TryLoadFromDisk(path);
    if (!texture) return false;
    memory_[key] = texture;
    return true;
  }
  texture = LoadFromResources(key);
  if (texture) memory_[key] = texture;
  return texture != nullptr;
}

engine::Task<std::shared_ptr<engine::Texture2D>> RemoteImageCache::GetImageAsync(std::string reference,
                                                                                 engine::CancellationToken token) {
  std::string key = NormalizeReference(reference);
  if (key.empty()) return engine::FromResult(TexturePtr());
  if (token.IsCancellationRequested()) return engine::FromCanceled<TexturePtr>();
  if (auto texture = FromMemory(key)) return engine::FromResult(texture);
  if (auto target = TryResolveRemoteUrl(key)) {
    auto path = GetCachePath(key);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      if (auto texture = TryLoadFromDisk(path)) {
        memory_[key] = texture;
        return engine::FromResult(texture);
      }
    }
    {
      std::lock_guard lock(inFlightLock_);
      if (auto running = inFlight_.find(key); running != inFlight_.end()) return running->second;
    }
    // Started outside the lock: a download that ends at once takes the lock
    // itself to leave the table.
    auto download = DownloadImageAsync(key, *target, path);
    if (!download.IsCompleted()) {
      std::lock_guard lock(inFlightLock_);
      inFlight_[key] = download;
    }
    return download;
  }
  auto texture = LoadFromResources(key);
  if (texture) memory_[key] = texture;
  return engine::FromResult(texture);
}

RemoteImageCache::TexturePtr RemoteImageCache::TryLoadFromDisk(const std::filesystem::path& path) {
  try {
    auto bytes = engine::files::ReadAllBytes(path);
    auto texture = bytes ? DecodeTexture(*bytes) : nullptr;
    if (!texture) TryDeleteFile(path);
    return texture;
  } catch (const std::exception& error) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "cannot read " + path.string() + ": " + error.what());
    TryDeleteFile(path);
    return nullptr;
  }
}

void RemoteImageCache::TryDeleteFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  if (!std::filesystem::remove(path, error) && error && log_) {
    log_->Warning(std::string(kLogPrefix) + "cannot delete " + path.string() + ": " + error.message());
  }
}

void RemoteImageCache::WriteCacheFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                      const std::string& address) {
  std::string error;
  std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!engine::files::WriteAtomically(path, content, &error, 0600) && log_) {
    log_->Warning(std::string(kLogPrefix) + "cannot store " + address + ": " + error);
  }
}

engine::Task<std::string> RemoteImageCache::GetBearerTokenAsync() {
  if (!tokens_) co_return std::string();
  try {
    co_return co_await tokens_->GetAccessTokenAsync();
  } catch (const std::exception& error) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "no access token: " + error.what());
  }
  co_return std::string();
}

engine::Task<std::shared_ptr<engine::Texture2D>> RemoteImageCache::DownloadImageAsync(std::string key,
                                                                                      RemoteTarget target,
                                                                                      std::filesystem::path path) {
  auto self = engine::KeepAlive(this);
  // A media picture of a session that ended meanwhile is dropped, not shown
  // or kept for the next one.
  const auto generation = SessionGeneration();
  TexturePtr result;
  try {
    auto request = engine::TextureDownloadHandler::GetTexture(target.Address, /*nonReadable=*/true);
    request.SetTimeoutSeconds(kTimeoutSeconds);
    if (target.NeedsToken) {
      if (!MaySendToken(target.Address)) {
        if (log_) log_->Warning(std::string(kLogPrefix) + "no token sent to " + target.Address +
                                " (not the backend's host over https)");
      } else if (auto token = co_await GetBearerTokenAsync(); !text::IsBlank(token)) {
        request.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + token);
      }
    }
    co_await request.SendAsync();
    auto bytes = request.Data();
    if (request.Result() != engine::WebRequestResult::Success && bytes.size() <= kMaxImageBytes) {
      if (log_) log_->Warning(std::string(kLogPrefix) + "request failed: " + target.Address + ": " + request.Error());
    } else if (bytes.empty()) {
      if (log_) log_->Warning(std::string(kLogPrefix) + "no data from " + target.Address);
    } else if (bytes.size() > kMaxImageBytes) {
      if (log_) {
        log_->Warning(std::string(kLogPrefix) + "image too large (" + std::to_string(bytes.size()) + " bytes): " +
                      target.Address);
      }
    } else {
      result = engine::TextureDownloadHandler::GetContent(request);
      if (!result) result = DecodeTexture(bytes);
      if (result && target.NeedsToken && generation != SessionGeneration()) {
        result = nullptr;
      } else if (result) {
        WriteCacheFile(path, bytes, target.Address);
        memory_[key] = result;
      }
    }
  } catch (const std::exception& error) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "download of " + target.Address + " failed: " + error.what());
    result = nullptr;
  }
  {
    std::lock_guard lock(inFlightLock_);
    inFlight_.erase(key);
  }
  co_return result;
}

}  // namespace velmora::learning

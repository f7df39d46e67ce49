/*
 * Turns an image reference into a texture, looking in memory, then in the disk cache, then on the
 * network; a reference that resolves to no web address is looked up among the built-in resources
 * instead. The normalized reference is the key for the memory cache, the table of running fetches
 * and, hashed, the cache file name. GetImageAsync hands out a running fetch from the table or
 * starts FetchAsync, which leaves the table when it ends. Decoding and the file work that follows
 * it go through ImageDecodeJob. Media pictures belong to a session and are forgotten when it
 * changes.
 */
#include "learning/RemoteImageCache.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/logging/LogRedaction.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/ImageDecodeJob.h"
#include "engine/web/DownloadHandlerBuffer.h"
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
  // The scheme is already lower case here, so "HTTPS" passes; other schemes are no web address.
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string host = engine::url::HostOf(address);
  if (host.empty()) return std::nullopt;
  return AddressParts{scheme, std::move(host)};
}

}  // namespace

RemoteImageCache::RemoteImageCache(std::shared_ptr<ILogService> log, std::shared_ptr<IAuthTokenProvider> tokens,
                                   std::shared_ptr<IServerChoice> server)
    : log_(std::move(log)), tokens_(std::move(tokens)), server_(std::move(server)) {
  // The handler captures a bare this, which is why the destructor has to remove it.
  if (tokens_) sessionToken_ = tokens_->SessionChanged().Add([this](std::int64_t) { ForgetMediaPictures(); });
}

RemoteImageCache::~RemoteImageCache() {
  if (tokens_) tokens_->SessionChanged().Remove(sessionToken_);
}

bool RemoteImageCache::IsMediaReference(std::string_view key) {
  return text::StartsWith(key, kMediaPrefix, StringComparison::OrdinalIgnoreCase);
}

// Clears memory and disk alike, since a picture left in either would be found again by its key. A
// folder that does not exist is no error for remove_all. Downloads still running are not reached
// here; DownloadAsync compares the session generation for them.
void RemoteImageCache::ForgetMediaPictures() {
  memory_.TakeIf([](const std::string& key) { return IsMediaReference(key); });
  const auto folder = engine::Application::PersistentDataPath() / std::string(kCacheFolder) /
                      std::string(kMediaCacheFolder);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error && log_) log_->Warning(std::string(kLogPrefix) + "cannot forget the media pictures: " + error.message());
}

// Gives different spellings of one reference the same key: a quoted "pics\bone.png" with blanks
// around it becomes pics/bone.png. Blanks go before quotes, as the quotes are at the ends only
// then. Case is kept.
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

// Accepts an absolute http(s) address, a path on the backend or a media reference, and marks only
// the last as needing a token. No result sends FetchAsync to the built-in resources.
std::optional<RemoteImageCache::RemoteTarget> RemoteImageCache::TryResolveRemoteUrl(const std::string& key) const {
  if (ParseHttpAddress(key)) return RemoteTarget{key, false};
  // A single leading slash is a backend path; "//" starts a host name in a web address, so it is
  // not joined to the backend.
  if (key.size() >= 1 && key[0] == '/' && !(key.size() >= 2 && key[1] == '/')) {
    // Without a configured backend the path stays a path: nothing to fetch.
    std::string address = server_->BuildUrl(key);
    if (!ParseHttpAddress(address)) return std::nullopt;
    return RemoteTarget{address, false};
  }
  // Only the part before the first '?' is escaped; the query is appended as written. After the
  // prefix, "pic 1?w=200" splits into the path "pic 1" and the query "w=200", and "pic?" ends up
  // without a question mark.
  if (IsMediaReference(key)) {
    std::string rest = text::Trim(std::string_view(key).substr(kMediaPrefix.size()));
    auto question = rest.find('?');
    std::string path = text::Trim(std::string_view(rest).substr(0, question));
    std::string query = question == std::string::npos ? std::string() : text::Trim(std::string_view(rest).substr(question + 1));
    if (path.empty()) return std::nullopt;
    std::string address = server_->BuildUrl(std::string(kMediaPathPrefix) + engine::url::EscapeDataString(path));
    if (!ParseHttpAddress(address)) return std::nullopt;
    if (!text::IsBlank(query)) address += "?" + query;
    return RemoteTarget{address, true};
  }
  return std::nullopt;
}

// The token goes to the backend's own host and nowhere else, and over plain http only when the
// address is loopback. An address or a base URL that does not parse gets none.
bool RemoteImageCache::MaySendToken(std::string_view address) const {
  auto target = ParseHttpAddress(address);
  auto backend = ParseHttpAddress(server_->BaseUrl());
  if (!target || !backend || target->host != backend->host) return false;
  return target->scheme == "https" || engine::url::IsLoopbackAddress(address);
}

// The hash makes a name of fixed length (64 hex digits) without slashes or question marks,
// whatever the key holds.
std::string RemoteImageCache::GetImageCacheFileName(std::string_view key) {
  return engine::crypto::ToHex(engine::crypto::Sha256(key));
}

std::filesystem::path RemoteImageCache::GetCachePath(std::string_view key) {
  auto folder = engine::Application::PersistentDataPath() / std::string(kCacheFolder);
  // The subfolder lets ForgetMediaPictures delete these files in one go without touching the other
  // pictures.
  if (IsMediaReference(key)) folder /= std::string(kMediaCacheFolder);
  return folder / (GetImageCacheFileName(key) + std::string(kCacheExtension));
}

// "Assets/Resources/pics/bone.png" becomes "pics/bone", which is then looked up with the three
// extensions, so a reference may name another extension than the file has, or none.
std::optional<std::filesystem::path> RemoteImageCache::LocateResource(std::string_view reference) {
  std::string path = NormalizeReference(reference);
  for (auto prefix : kResourcePrefixes) {
    if (text::StartsWith(path, prefix, StringComparison::OrdinalIgnoreCase)) {
      path = path.substr(prefix.size());
      break;
    }
  }
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  // The dot counts only after the last slash: "v1.2/bone" keeps its folder name whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  if (text::IsBlank(path) || !engine::Resources::IsSafePath(path)) return std::nullopt;
  return engine::Resources::Locate(path, {".png", ".jpg", ".jpeg"});
}

RemoteImageCache::TexturePtr RemoteImageCache::FromMemory(const std::string& key) {
  auto* found = memory_.Find(key);
  if (!found) return nullptr;
  // A texture can be destroyed while the cache still holds its pointer. Such an entry is dropped,
  // so the caller goes on to fetch the picture again.
  if (!engine::IsAlive(*found)) {
    memory_.Take(key);
    return nullptr;
  }
  memory_.Touch(key);
  return *found;
}

void RemoteImageCache::Remember(const std::string& key, const TexturePtr& texture) {
  if (!texture) return;
  // Counted as four bytes per pixel: 1024 x 512 weighs 2097152 bytes. The casts come before the
  // multiplication so that it is not done in int.
  const std::size_t bytes = static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4;
  // The least recently used go first; the texture just added always stays.
  memory_.Put(key, texture, bytes);
}

// Deletes the oldest files first until the total fits. With sizes 40, 30 and 50 from old to new
// and a limit of 100, the total of 120 drops to 80 after the first and the rest stay.
// DecodeFileAsync renews a file's time on each use, so old means long unused. The walk is
// recursive and so counts the media subfolder too.
void RemoteImageCache::TrimDiskCache(const std::filesystem::path& folder, std::uintmax_t maxBytes,
                                     const std::filesystem::path& keep) {
  struct CacheFile {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
  };
  std::vector<CacheFile> found;
  std::uintmax_t total = 0;
  std::error_code walk;
  for (std::filesystem::recursive_directory_iterator it(folder, walk), end; !walk && it != end; it.increment(walk)) {
    std::error_code stat;
    if (!it->is_regular_file(stat) || it->path().extension() != std::filesystem::path(kCacheExtension)) continue;
    CacheFile file{it->path(), it->last_write_time(stat), it->file_size(stat)};
    // A failed size query returns the largest possible number, which would wreck the total.
    if (stat) continue;
    total += file.size;
    found.push_back(std::move(file));
  }
  std::sort(found.begin(), found.end(), [](const CacheFile& a, const CacheFile& b) { return a.time < b.time; });
  for (const auto& file : found) {
    if (total <= maxBytes) break;
    // The file just written is counted but never deleted, even if it exceeds the limit alone.
    if (file.path == keep) continue;
    std::error_code error;
    // Gone either way (another worker may have trimmed it first).
    if (std::filesystem::remove(file.path, error) || !std::filesystem::exists(file.path, error)) total -= file.size;
  }
}

// Looks in memory only and starts nothing, so false does not mean that the picture is missing from
// disk or server.
bool RemoteImageCache::TryGetCached(std::string_view reference, std::shared_ptr<engine::Texture2D>& texture) {
  texture = nullptr;
  std::string key = NormalizeReference(reference);
  if (key.empty()) return false;
  texture = FromMemory(key);
  return texture != nullptr;
}

engine::Task<std::shared_ptr<engine::Texture2D>> RemoteImageCache::GetImageAsync(std::string reference,
                                                                                 engine::CancellationToken token) {
  std::string key = NormalizeReference(reference);
  if (key.empty()) return engine::FromResult(TexturePtr());
  // The token is looked at only here. The fetch may be shared by several callers, so one caller's
  // later cancellation does not stop it.
  if (token.IsCancellationRequested()) return engine::FromCanceled<TexturePtr>();
  if (auto texture = FromMemory(key)) return engine::FromResult(texture);
  {
    std::lock_guard lock(inFlightLock_);
    if (auto running = inFlight_.find(key); running != inFlight_.end()) return running->second;
  }
  // Started outside the lock: a fetch that ends at once takes the lock
  // itself to leave the table.
  auto fetch = FetchAsync(key, TryResolveRemoteUrl(key));
  // A fetch that has already completed has done its erase; entered now, it would stay in the table
  // and be handed out for good.
  if (!fetch.IsCompleted()) {
    std::lock_guard lock(inFlightLock_);
    inFlight_[key] = fetch;
  }
  return fetch;
}

// Every failure caught here ends as a null texture, so waiting callers need no handler for it.
// Null is not remembered, and the next request for the key tries again.
engine::Task<RemoteImageCache::TexturePtr> RemoteImageCache::FetchAsync(std::string key,
                                                                        std::optional<RemoteTarget> target) {
  auto self = engine::KeepAlive(this);
  TexturePtr result;
  try {
    if (!target) {
      // False marks a file that is not the cache's own: it is neither touched nor deleted.
      if (auto file = LocateResource(key)) result = co_await DecodeFileAsync(*file, false);
    } else {
      auto path = GetCachePath(key);
      std::error_code error;
      // A cache file that does not decode is deleted by DecodeFileAsync and gives null, so the
      // next line downloads a new copy.
      if (std::filesystem::exists(path, error)) result = co_await DecodeFileAsync(path, true);
      if (!result) result = co_await DownloadAsync(key, *target, path);
    }
    Remember(key, result);
  } catch (const engine::OperationCanceledException&) {
    // The runtime shuts down.
    result = nullptr;
  } catch (const std::exception& error) {
    if (log_) {
      log_->Warning(std::string(kLogPrefix) + "fetching " + LogRedaction::AddressForLog(key) + " failed: " +
                    error.what());
    }
    result = nullptr;
  }
  {
    // Placed after the catch blocks so that a failed fetch leaves the table too.
    std::lock_guard lock(inFlightLock_);
    inFlight_.erase(key);
  }
  co_return result;
}

// Shared by the file and the download path, so a picture is decoded alike on its first and on
// later loads.
engine::ImageDecodeOptions RemoteImageCache::PictureOptions() {
  engine::ImageDecodeOptions options;
  options.markNonReadable = true;
  options.pixelBudget = engine::ImageCodec::kScreenPixelBudget;
  return options;
}

engine::Task<RemoteImageCache::TexturePtr> RemoteImageCache::DecodeFileAsync(std::filesystem::path file,
                                                                             bool cacheFile) {
  auto self = engine::KeepAlive(this);
  engine::ImageDecodeJob job;
  job.file = file;
  job.options = PictureOptions();
  if (cacheFile) {
    // Captures the path by value and nothing of the cache object. A text returned from here comes
    // back as afterError and is logged as a warning.
    job.afterDecode = [file](bool decoded, std::span<const std::uint8_t>) -> std::string {
      std::error_code error;
      if (decoded) {
        // Read again: the file is the newest when the folder is trimmed.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), error);
        return {};
      }
      std::filesystem::remove(file, error);
      return error ? "cannot delete " + file.string() + ": " + error.message() : std::string();
    };
  }
  auto outcome = co_await engine::ImageDecodeJob::RunAsync(std::move(job));
  if (!outcome.afterError.empty() && log_) log_->Warning(std::string(kLogPrefix) + outcome.afterError);
  co_return outcome.texture;
}

// Without a provider, or when it fails, the result is empty and the request goes out without the
// header; the server then decides.
engine::Task<std::string> RemoteImageCache::GetBearerTokenAsync() {
  if (!tokens_) co_return std::string();
  try {
    co_return co_await tokens_->GetAccessTokenAsync();
  } catch (const std::exception& error) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "no access token: " + error.what());
  }
  co_return std::string();
}

// Returns null for a body over the limit, a failed request, an empty body, data that does not
// decode, and a media picture whose session changed. The generation is read before the first wait,
// as a change during the token request must count as well.
engine::Task<RemoteImageCache::TexturePtr> RemoteImageCache::DownloadAsync(const std::string&,
                                                                           const RemoteTarget& target,
                                                                           const std::filesystem::path& path) {
  auto self = engine::KeepAlive(this);
  // A media picture of a session that ended meanwhile is dropped, not shown
  // or kept for the next one.
  const auto generation = SessionGeneration();
  // Copies: the caller's frame may go while this waits.
  const std::string address = target.Address;
  const bool needsToken = target.NeedsToken;
  const std::string logged = LogRedaction::AddressForLog(address);
  const std::filesystem::path file = path;
  auto request = engine::WebRequest::Get(address);
  auto body = std::make_shared<engine::DownloadHandlerBuffer>(kMaxImageBytes);
  request.SetDownloadHandler(body);
  request.SetTimeoutSeconds(kTimeoutSeconds);
  if (target.NeedsToken) {
    // A refused token does not stop the request; it is sent without the header.
    if (!MaySendToken(address)) {
      if (log_) {
        log_->Warning(std::string(kLogPrefix) + "no token sent to " + logged + " (not the backend's host over https)");
      }
    } else if (auto token = co_await GetBearerTokenAsync(); !text::IsBlank(token)) {
      request.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + token);
    }
  }
  co_await request.SendAsync();
  // Checked before the result, so a download cut off at the limit gets this message whatever
  // result the request reports.
  if (body->ExceededLimit()) {
    if (log_) {
      log_->Warning(std::string(kLogPrefix) + "image too large (over " + std::to_string(kMaxImageBytes) +
                    " bytes), its download was stopped: " + logged);
    }
    co_return nullptr;
  }
  if (request.Result() != engine::WebRequestResult::Success) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "request failed: " + logged + ": " + request.Error());
    co_return nullptr;
  }
  if (body->Bytes().empty()) {
    if (log_) log_->Warning(std::string(kLogPrefix) + "no data from " + logged);
    co_return nullptr;
  }
  // Pictures that need no token do not depend on a session and pass.
  if (needsToken && generation != SessionGeneration()) co_return nullptr;
  // Decoded and stored by a worker; the body is not touched here meanwhile.
  engine::ImageDecodeJob job;
  job.bytes = body->Bytes();
  // The job holds the handler too, so the buffer lives as long as the worker may read it.
  job.bytesOwner = body;
  job.options = PictureOptions();
  const auto folder = engine::Application::PersistentDataPath() / std::string(kCacheFolder);
  job.afterDecode = [file, folder](bool decoded, std::span<const std::uint8_t> bytes) -> std::string {
    // Bytes that are no picture, such as an error page, are not stored, so the next request asks
    // the server again.
    if (!decoded) return {};
    std::string failure;
    std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Written atomically, so a reader never finds half a file; 0600 lets only the owner read and
    // write it.
    if (!engine::files::WriteAtomically(file, content, &failure, 0600)) return failure;
    // The whole cache folder is passed, so one limit covers media and other pictures together.
    TrimDiskCache(folder, kMaxDiskBytes, file);
    return {};
  };
  auto outcome = co_await engine::ImageDecodeJob::RunAsync(std::move(job));
  // A failed store costs only the disk copy; the decoded texture is still returned.
  if (!outcome.afterError.empty() && log_) {
    log_->Warning(std::string(kLogPrefix) + "cannot store " + logged + ": " + outcome.afterError);
  }
  if (needsToken && generation != SessionGeneration()) {
    // The session ended while the worker stored the picture.
    std::error_code error;
    // ForgetMediaPictures may have emptied the folder before the worker wrote this file, so it is
    // removed here.
    std::filesystem::remove(file, error);
    co_return nullptr;
  }
  co_return outcome.texture;
}

}  // namespace velmora::learning

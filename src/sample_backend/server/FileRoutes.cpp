/*
 * Answers the routes that read or write files. Route picks a handler by method and path; the
 * reading handlers turn the rest of the path into a file below the assets folder, and the writing
 * ones store what was sent below the data folder. Each writing handler first takes from a
 * per-client rate limiter, then works under its own mutex, so that checking a quota and storing
 * the data happen as one step. Reports are refused once their quota is reached, while the event
 * file is rolled over to make room.
 */
#include "sample_backend/server/FileRoutes.h"

#include <algorithm>

#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/server/ServerPaths.h"

namespace velmora::sample_backend {
namespace {

namespace fs = std::filesystem;

// A relative path inside the content folder: no empty, "." or ".." segment,
// no back slash and no absolute start, so a request never leaves the folder.
std::optional<fs::path> SafeRelativePath(std::string_view text) {
  // The text is already unescaped here, so a "%2e%2e" or "%5c" in the request is seen as ".." or a
  // back slash.
  if (text.empty() || text.front() == '/' || text.find('\\') != std::string_view::npos ||
      text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  fs::path result;
  for (auto segment : engine::text::Split(text, "/")) {
    // An empty segment also refuses a doubled or trailing slash: "a//b" and "a/" are both turned
    // down.
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    result /= segment;
  }
  return result;
}

std::string ContentTypeOf(const fs::path& file) {
  auto extension = engine::text::ToLower(file.extension().string());
  if (extension == ".json") return "application/json";
  if (extension == ".md" || extension == ".txt") return "text/plain; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".mp3") return "audio/mpeg";
  if (extension == ".ogg") return "audio/ogg";
  if (extension == ".glb") return "model/gltf-binary";
  // A file of an unlisted type is still served, as plain bytes.
  return "application/octet-stream";
}

// The code becomes part of a file name, so only 1 to 8 characters of a-z and "-" pass; a dot or
// slash cannot get into the name. Upper case must be lowered beforehand.
bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 8) return false;
  for (char c : code) {
    if (!(c >= 'a' && c <= 'z') && c != '-') return false;
  }
  return true;
}

// Whether `file`, with every symbolic link on its way followed, lies inside
// `folder` (with its links followed too).
bool IsInside(const fs::path& folder, const fs::path& file) {
  // canonical fails for a path that does not exist, and a failure counts as not inside.
  std::error_code error;
  auto root = fs::canonical(folder, error);
  if (error) return false;
  auto target = fs::canonical(file, error);
  if (error) return false;
  // Compares whole path elements, not characters: for the root /a/pictures, the file
  // /a/pictures/x.png uses up all of the root and passes, while /a/pictures2/x.png differs at the
  // second name and does not.
  auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  return rootEnd == root.end();
}

// The sizes of all regular files at any depth; a folder that does not exist gives 0.
std::uint64_t FolderBytes(const fs::path& folder) {
  std::uint64_t bytes = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) bytes += it->file_size(sizeError);
  }
  return bytes;
}

}  // namespace

// The limiters are built from limits_ and clock_, so those members must stay declared before them.
// An empty log is replaced by one that does nothing, so log_ can be called without a test.
FileRoutes::FileRoutes(fs::path assetsDir, fs::path dataDir, AccountService& accounts, SecondsClock clock,
                       Limits limits, OperatorLog log)
    : assetsDir_(std::move(assetsDir)),
      dataDir_(std::move(dataDir)),
      accounts_(accounts),
      clock_(std::move(clock)),
      limits_(limits),
      log_(log ? std::move(log) : OperatorLog([](std::string_view) {})),
      reportsByClient_(limits_.reportsPerClient, clock_),
      eventPostsByClient_(limits_.eventPostsPerClient, clock_) {}

std::optional<RouteResponse> FileRoutes::Route(const RouteRequest& request) {
  const auto& path = request.path;
  if (request.method == "GET" && path.starts_with(routes::kContentCatalogPath)) return Catalog(request);
  if (request.method == "GET" && path.starts_with(paths::kContentFilesPath)) {
    return AssetFile(request, paths::kContentFilesPath, "content");
  }
  if (request.method == "GET" && path.starts_with(paths::kSectionPicturesPath)) {
    return AssetFile(request, paths::kSectionPicturesPath, "sections/pictures");
  }
  if (request.method == "POST" && path == routes::kSupportReportPath) return SupportReport(request, false);
  if (request.method == "POST" && path == routes::kRequestedLogPath) return SupportReport(request, true);
  if (request.method == "POST" && path == paths::kAnalyticsEventsPath) return AnalyticsEvents(request);
  // No value means that the request is not one of these routes, a wrong method included; the
  // caller decides what to answer.
  return std::nullopt;
}

RouteResponse FileRoutes::Catalog(const RouteRequest& request) {
  auto rest = std::string_view(request.path).substr(routes::kContentCatalogPath.size());
  auto separator = rest.find(routes::kContentKindSeparator);
  // Without the separator the whole rest is taken as the language. It is unescaped and lowered
  // before the check, so "pt-BR" passes as "pt-br" and looks for catalog_pt-br.json.
  auto language = engine::text::ToLower(engine::url::Unescape(rest.substr(0, separator), false));
  if (!IsLanguageCode(language)) return RouteResponse::Error(400, "The language is not a language code");
  // Each language's own catalogue, else the built-in (Russian) one.
  auto file = assetsDir_ / "learning" / ("catalog_" + language + ".json");
  if (!fs::exists(file)) file = assetsDir_ / "learning" / "catalog.json";
  auto text = engine::files::ReadAllText(file);
  if (!text) return RouteResponse::Error(404, "No catalogue for this language");
  auto document = engine::json::TryParse(*text);
  // The object check also protects the member assignment below, which would throw on an array or a
  // text. The language written there is the one asked for, even when the built-in catalogue is
  // served.
  if (!document || !document->is_object()) return RouteResponse::Error(500, "The catalogue is not readable");
  (*document)[std::string(routes::json::catalog::kLanguage)] = language;
  return RouteResponse::Json(document->dump());
}

RouteResponse FileRoutes::AssetFile(const RouteRequest& request, std::string_view prefix, std::string_view folder) {
  // Unescaping must come before the path check; the other way round, an escaped ".." would pass
  // it.
  auto relative = SafeRelativePath(engine::url::Unescape(std::string_view(request.path).substr(prefix.size()), false));
  if (!relative) return RouteResponse::Error(400, "The file path is not valid");
  auto file = assetsDir_ / folder / *relative;
  std::error_code error;
  // A file reached through a link that leads out of the folder gets the same 404 as a missing one.
  if (!fs::is_regular_file(file, error) || !IsInside(assetsDir_ / folder, file)) {
    return RouteResponse::Error(404, "No such file");
  }
  auto bytes = engine::files::ReadAllText(file);
  if (!bytes) return RouteResponse::Error(500, "The file is not readable");
  return {200, std::move(*bytes), ContentTypeOf(file), {}};
}

RouteResponse FileRoutes::SupportReport(const RouteRequest& request, bool requested) {
  std::string who = "anonymous";
  // Only the requested log needs a signed-in account; a plain report is stored as anonymous.
  if (requested) {
    auto account = accounts_.Authenticate(request);
    if (!account) return RouteResponse::Error(401, "Sign-in required");
    who = "account " + std::to_string(account->id);
  }
  const auto* summary = request.FindPart(routes::kSupportSummaryField);
  const auto* log = request.FindPart(routes::kSupportLogField);
  if (!summary && !log) return RouteResponse::Error(400, "The report has neither a summary nor a log");
  // Taken after the checks above, so a report refused with 400 or 401 does not use up the client's
  // allowance.
  if (!reportsByClient_.Take(request.clientAddress)) {
    return RouteResponse::Error(429, "Too many reports: wait a while and send again");
  }
  std::string about = "from: " + who + "\n";
  const std::uint64_t bytes = about.size() + (summary ? summary->content.size() : 0) + (log ? log->content.size() : 0);
  // Held until the report is stored and counted. Otherwise two reports could both see the last
  // free place and together exceed the quota.
  std::lock_guard lock(reportsMutex_);
  CountReports();
  // With the default of 1000 reports, the 1000th is stored and the next refused. The bytes of this
  // report are included, so the total never passes its limit by the last one.
  if (reportCount_ >= limits_.maxReports || reportBytes_ + bytes > limits_.maxReportBytes) {
    log_("A support report was refused: the reports in " + (dataDir_ / "support").string() +
         " reached their quota; move them away to take more");
    return RouteResponse::Error(507, "The server stores no more reports now");
  }
  // The time in front makes the folders easy to order; the GUID keeps apart reports of the same
  // second.
  auto folder =
      dataDir_ / "support" / (std::to_string(clock_()) + "-" + engine::crypto::NewGuid(engine::crypto::GuidFormat::N));
  std::string error;
  // Each write runs only if those before it succeeded, so the error text is that of the first
  // failure.
  bool written = engine::files::WriteAtomically(folder / "report.txt", about, &error);
  if (written && summary) written = engine::files::WriteAtomically(folder / "summary.txt", summary->content, &error);
  // The log keeps a fixed name: the sent file name is outside input.
  if (written && log) written = engine::files::WriteAtomically(folder / "log.txt", log->content, &error);
  if (!written) {
    std::error_code ignored;
    // A half-stored report is removed, as it is not counted in the totals below.
    fs::remove_all(folder, ignored);
    return RouteResponse::Error(500, "The report was not stored: " + error);
  }
  ++reportCount_;
  reportBytes_ += bytes;
  return RouteResponse::Json(engine::json::Dump(engine::json::OrderedJson{
      {std::string(routes::json::kSuccess), true}, {std::string(routes::json::kMessage), "Stored"}}));
}

// Must be called with reportsMutex_ held. Each entry directly under the support folder counts as
// one report.
void FileRoutes::CountReports() {
  if (reportsCounted_) return;
  // From here on SupportReport keeps the totals itself, so the folder is not walked again for each
  // report.
  reportsCounted_ = true;
  // Before the first report the folder does not exist; the iterator then reports an error and the
  // count stays 0.
  std::error_code error;
  for (auto it = fs::directory_iterator(dataDir_ / "support", error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    ++reportCount_;
  }
  reportBytes_ = FolderBytes(dataDir_ / "support");
}

RouteResponse FileRoutes::AnalyticsEvents(const RouteRequest& request) {
  if (!eventPostsByClient_.Take(request.clientAddress)) {
    return RouteResponse::Error(429, "Too many event posts: wait a while and send again");
  }
  std::string lines;
  // The whole post is checked before anything is written: one bad line refuses all of it, while
  // blank lines are skipped.
  for (auto line : engine::text::Split(request.body, "\n")) {
    auto trimmed = engine::text::TrimView(line);
    if (trimmed.empty()) continue;
    auto value = engine::json::TryParse(trimmed);
    if (!value || !value->is_object()) return RouteResponse::Error(400, "Every line must be a JSON object");
    // Written out again from the parsed value, so that each event takes exactly one line of the
    // file.
    lines += value->dump();
    lines += '\n';
  }
  if (lines.empty()) return RouteResponse::Error(400, "No events");
  std::string error;
  // Covers the size check, the rename and the append; without it two posts could both roll the
  // file over, and the second would replace the older events just set aside.
  std::lock_guard lock(eventsMutex_);
  const auto file = dataDir_ / "analytics" / "events.jsonl";
  std::error_code sizeError;
  auto size = fs::file_size(file, sizeError);
  // A missing file sets sizeError and skips the rollover. With the default limit of 64 MiB, a file
  // 100 bytes short of it and a post of 200 bytes cause one.
  if (!sizeError && size + lines.size() > limits_.maxEventFileBytes) {
    // The older events give way: the file before is replaced by this one.
    std::error_code renameError;
    fs::rename(file, dataDir_ / "analytics" / "events.1.jsonl", renameError);
    if (renameError) return RouteResponse::Error(500, "The events were not stored: " + renameError.message());
  }
  if (lines.size() > limits_.maxEventFileBytes) return RouteResponse::Error(413, "Too many events at once");
  if (!engine::files::AppendText(file, lines, &error)) {
    return RouteResponse::Error(500, "The events were not stored: " + error);
  }
  return RouteResponse::Empty(204);
}

}  // namespace velmora::sample_backend

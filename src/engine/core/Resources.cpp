/*
 * Turns a resource path into a file on disk and its text. LoadText goes through Locate, which
 * checks the path first and then probes the current runtime's two asset folders with each
 * extension in turn. Failures come back as null or nullopt.
 */
#include "engine/core/Resources.h"

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"

namespace engine {

// The order is the search priority: within one folder, ui.json wins over ui.txt.
const std::vector<std::string>& Resources::TextExtensions() {
  static const std::vector<std::string> extensions = {".json", ".txt", ".xml", ".uxml", ".uss", ".csv",
                                                      ".md",   ".html", ".bytes", ".yaml", ""};
  return extensions;
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/", start becomes 2, the
  // last part is empty and the path is refused.
  while (start <= path.size()) {
    auto slash = path.find('/', start);
    auto part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) {
    Debug::LogWarning("Refused resource path '" + std::string(path) + "'.");
    return std::nullopt;
  }
  if (!Runtime::HasCurrent()) return std::nullopt;
  auto& runtime = Runtime::Current();
  // The folder is the outer loop, so a .txt in the assets folder wins over a .json in the
  // generated one.
  for (const auto& root : {runtime.AssetsPath(), runtime.GeneratedAssetsPath()}) {
    if (root.empty()) continue;
    for (const auto& extension : extensions) {
      auto candidate = root / (std::string(path) + extension);
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
  auto file = Locate(path);
  if (!file) return nullptr;
  auto text = files::ReadAllText(*file);
  if (!text) {
    Debug::LogWarning("Resource '" + std::string(path) + "' could not be read.");
    return nullptr;
  }
  // The asset is named by the last path part: "localization/en/ui" gives "ui".
  auto name = std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  return std::make_shared<TextAsset>(std::move(name), std::move(*text));
}

}  // namespace engine

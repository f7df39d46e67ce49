/*
 * Builds the JSON configuration from two files read at call time, the operator's update file and
 * the built-in cards. Neither file is required: a problem with one is logged and the document goes
 * on without its blocks. Picture references are rewritten after the blocks are copied in, and the
 * page links are added by a separate call, since they need the server's address.
 */
#include "sample_backend/server/ConfigDocument.h"

#include "engine/core/Files.h"
#include "sample_backend/routes/InfoPages.h"
#include "sample_backend/server/ServerPaths.h"

namespace velmora::sample_backend {
namespace {

using engine::json::Json;

// The blocks of the cards file that the configuration carries.
constexpr std::string_view kCardBlocks[] = {"stories", "announcements", "switches", "actions"};
constexpr std::string_view kImageMember = "imageUrl";
constexpr std::string_view kPictureExtension = ".png";

// Every "imageUrl" text under `value` that names a built-in picture points at
// the picture route instead.
void PointPicturesAtTheServer(Json& value) {
  // Walks arrays and objects to any depth, changing the texts in place; other values end the
  // recursion.
  if (value.is_array()) {
    for (auto& item : value) PointPicturesAtTheServer(item);
    return;
  }
  if (!value.is_object()) return;
  for (auto& [name, member] : value.items()) {
    if (name == kImageMember && member.is_string()) {
      auto reference = member.get<std::string>();
      // For example, "sections/pictures/fox" becomes the picture route's path followed by
      // "fox.png". Texts with another start, such as a full web address, stay as they are.
      if (reference.starts_with(ConfigDocument::kBuiltInPicturePrefix)) {
        member = std::string(paths::kSectionPicturesPath) +
                 reference.substr(ConfigDocument::kBuiltInPicturePrefix.size()) + std::string(kPictureExtension);
      }
    } else {
      PointPicturesAtTheServer(member);
    }
  }
}

}  // namespace

Json ConfigDocument::Build(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                           const OperatorLog& log) {
  Json document{{"server", "velmora-backend"}, {"features", Json::object()}};
  const auto updateFile = dataDir / kUpdateFile;
  // A missing update file is the normal case and is passed over without a log line.
  if (auto updateText = engine::files::ReadAllText(updateFile)) {
    auto update = engine::json::TryParse(*updateText);
    if (update && update->is_object()) {
      document[std::string(kUpdateBlock)] = std::move(*update);
      log("The configuration announces the update of " + updateFile.string());
    } else {
      log("The update " + updateFile.string() + " is not a JSON object: no update is announced");
    }
  }
  const auto file = assetsDir / kCardsFile;
  auto text = engine::files::ReadAllText(file);
  auto cards = text ? engine::json::TryParse(*text) : std::nullopt;
  if (!cards || !cards->is_object()) {
    log("The built-in cards " + file.string() + " could not be read: the configuration has no stories or announcements");
    return document;
  }
  for (auto block : kCardBlocks) {
    auto found = cards->find(std::string(block));
    // A block the cards file lacks is left out of the document, not served as null.
    if (found == cards->end()) continue;
    document[std::string(block)] = *found;
  }
  PointPicturesAtTheServer(document);
  return document;
}

void ConfigDocument::AddPageLinks(Json& document, std::string_view baseUrl) {
  auto& links = document["links"];
  // A missing or non-object "links" is replaced by an empty object; in an existing one, other
  // links are kept and those of the same name overwritten.
  if (!links.is_object()) links = Json::object();
  const auto pages = InfoPages::Links(baseUrl);
  for (const auto& [key, address] : pages.items()) links[key] = address;
}

}  // namespace velmora::sample_backend

/*
 * Builds the ordered list of picture candidates for a catalogue entry, from the entry's own links
 * down to built-in pictures. The builders return an empty string when their input gives no usable
 * source, and AddUnique drops blanks, so ForEntryList and ForSectionPanel can chain them without
 * checks. The order of the calls is the priority: a source that comes up twice keeps its earlier
 * place.
 */
#include "sections/EntryPictureSources.h"

#include <array>
#include <utility>

#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "learning/ContentCatalog.h"
#include "learning/SectionTable.h"
#include "sections/IRemoteImageCache.h"

namespace velmora::sections {

namespace text = engine::text;
using text::StringComparison;

namespace {

// The view points into the optional's own string, so it must not outlive the entry. A missing
// value becomes empty text.
std::string_view Value(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }

// Separators unified, blanks and quotes trimmed, a resource prefix removed.
std::string CleanPath(std::string_view path) {
  // Separators are unified first because the prefixes are written with "/":
  // "Assets\Resources\a.png" becomes "Assets/Resources/a.png" and then "a.png". Only one prefix is
  // removed, so "Assets/Resources/Resources/a.png" keeps its second "Resources/".
  std::string cleaned = text::Replace(path, EntryPictureSources::AlternativeSeparator,
                                      EntryPictureSources::PathSeparator, StringComparison::Ordinal);
  cleaned = text::Trim(text::Trim(cleaned), "\"'");
  for (auto prefix : {EntryPictureSources::PathPrefixA, EntryPictureSources::PathPrefixB}) {
    if (text::StartsWith(cleaned, prefix, StringComparison::OrdinalIgnoreCase)) {
      cleaned.erase(0, prefix.size());
      break;
    }
  }
  return cleaned;
}

// The array size is repeated in FindAlias and must change with it, since the search there runs
// only over its own count.
const std::array<std::pair<std::string_view, std::string_view>, 7>& Aliases() {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> aliases = {{
      {"bone_system", "skeleton"},
      {"skull", "head"},
      {"spine", "back"},
      {"ligament_knee", "joints"},
      {"ligament_ankle", "joints"},
      {"organ_heart", "heart"},
      {"muscle_arm", "arm"},
  }};
  return aliases;
}

}  // namespace

void EntryPictureSources::AddUnique(std::vector<std::string>& sources, std::string_view source) {
  if (text::IsBlank(source)) return;
  for (const auto& known : sources) {
    if (text::EqualsIgnoreCase(known, source)) return;
  }
  sources.emplace_back(source);
}

std::string EntryPictureSources::BuildLinkAddress(const std::optional<std::string>& linkPath,
                                                  const std::optional<std::string>& queryValue) {
  if (text::IsBlank(linkPath)) return {};
  std::string link = std::string(IRemoteImageCache::LinkPrefix) + text::Trim(*linkPath);
  if (!text::IsBlank(queryValue)) {
    // A revision of "3" is appended as "?v=3", or as "&v=3" when the path already brought a query.
    link += text::Contains(link, IRemoteImageCache::QueryMark) ? QueryContinue : QueryStart;
    link += engine::url::EscapeDataString(text::Trim(*queryValue));
  }
  return link;
}

std::string EntryPictureSources::BuildQueryLink(const std::optional<std::string>& webAddress,
                                                const std::optional<std::string>& queryValue) {
  if (text::IsBlank(webAddress) || text::IsBlank(queryValue)) return {};
  const std::string address = text::Trim(*webAddress);
  // Gives up on addresses of another form or with a query of their own; both lists add the plain
  // address right afterwards, so it still remains a candidate.
  if (!text::StartsWith(address, IRemoteImageCache::LinkPrefix, StringComparison::OrdinalIgnoreCase) ||
      text::Contains(address, IRemoteImageCache::QueryMark)) {
    return {};
  }
  return address + std::string(QueryStart) + engine::url::EscapeDataString(text::Trim(*queryValue));
}

std::string EntryPictureSources::NormalizeImagePath(std::string_view path) {
  if (text::IsBlank(path)) return {};
  std::string cleaned = CleanPath(path);
  const auto dot = cleaned.rfind('.');
  // Looks at the whole path, not just the file name: "a.b/c" is cut to "a". A leading full stop is
  // kept, so ".x" stays as it is.
  if (dot != std::string::npos && dot > 0) cleaned.erase(dot);
  return cleaned;
}

std::string EntryPictureSources::NormalizePath(std::string_view path) {
  if (text::IsBlank(path)) return {};
  std::string cleaned = CleanPath(path);
  if (text::IsBlank(cleaned)) return {};
  const auto slash = cleaned.find_last_of("/");
  const auto dot = cleaned.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The full stop must lie in the last segment and have text after it: "a.b/c.png" becomes
  // "a.b/c", while "a.b/c" and "name." are unchanged.
  if (dot != std::string::npos && dot >= nameStart && dot + 1 < cleaned.size()) cleaned.erase(dot);
  return cleaned;
}

std::string EntryPictureSources::ResourceSource(std::string_view name) {
  // The removals come before the trim so that the blank left in front of "(copy)" goes too: "Arm:
  // a/b (copy)" becomes "Arm: a/b", and the loop below makes it "Arm_ a_b".
  std::string cleaned = text::Replace(name, RemovedA, "", StringComparison::Ordinal);
  cleaned = text::Trim(text::Replace(cleaned, RemovedB, "", StringComparison::Ordinal));
  for (char& c : cleaned) {
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20) {
      c = '_';
    }
  }
  if (text::IsBlank(cleaned)) return {};
  return std::string(ResourcePrefix) + cleaned;
}

std::string EntryPictureSources::KindPicture(std::string_view contentOrSection) {
  const auto trimmed = text::TrimView(contentOrSection);
  // Without a '_' find returns npos and substr keeps the whole word. A leading '_' leaves nothing,
  // which gives an empty source.
  return ResourceSource(text::ToLower(trimmed.substr(0, trimmed.find('_'))));
}

void EntryPictureSources::AddKindPictures(std::vector<std::string>& sources, const learning::CatalogEntry& entry) {
  if (learning::ContentCatalog::IsQuizSection(learning::ContentCatalog::GetSectionKey(entry))) {
    AddUnique(sources, KindPicture(learning::ContentCatalog::kQuizSectionId));
  }
  for (const auto& key : entry.ContentIds) {
    if (!text::IsBlank(key)) AddUnique(sources, KindPicture(key));
  }
}

const std::string* EntryPictureSources::FindAlias(std::string_view key) {
  // Holds the aliases as strings for the program's lifetime, so the returned pointer stays valid;
  // callers must not free it.
  static const std::array<std::string, 7> values = [] {
    std::array<std::string, 7> v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::string(Aliases()[i].second);
    return v;
  }();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (text::EqualsIgnoreCase(Aliases()[i].first, key)) return &values[i];
  }
  return nullptr;
}

std::vector<std::string> EntryPictureSources::ForEntryList(const learning::CatalogEntry& entry) {
  std::vector<std::string> sources;
  AddUnique(sources, BuildLinkAddress(entry.LinkPath, entry.LinkRevision));
  AddUnique(sources, BuildQueryLink(entry.LinkUrl, entry.LinkRevision));
  AddUnique(sources, Value(entry.LinkUrl));
  AddUnique(sources, Value(entry.LinkName));
  AddUnique(sources, NormalizeImagePath(Value(entry.AltLinkUrl)));
  AddKindPictures(sources, entry);
  return sources;
}

std::vector<std::string> EntryPictureSources::ForSectionPanel(const learning::CatalogEntry& entry) {
  std::vector<std::string> sources;
  AddUnique(sources, BuildLinkAddress(entry.LinkPath, entry.LinkRevision));
  AddUnique(sources, BuildQueryLink(entry.LinkUrl, entry.LinkRevision));
  AddUnique(sources, Value(entry.LinkUrl));
  AddUnique(sources, Value(entry.LinkName));
  AddUnique(sources, NormalizePath(Value(entry.AltLinkUrl)));
  const auto prefix = learning::SectionTable::kFirstSectionEntryPrefix;
  if (text::StartsWith(entry.Id, prefix, StringComparison::OrdinalIgnoreCase)) {
    const std::string name = text::Trim(text::Replace(std::string_view(entry.Id).substr(prefix.size()), NameReplace,
                                                      NameSubstitute, StringComparison::OrdinalIgnoreCase));
    AddUnique(sources, ResourceSource(name));
    // An id ending in "arm-left" after the prefix gives "arm_left", then "arm_left_preview" and
    // "arm_left_icon". A name that already has either suffix is tried only as it stands.
    if (!text::EndsWith(name, SuffixA, StringComparison::OrdinalIgnoreCase) &&
        !text::EndsWith(name, SuffixB, StringComparison::OrdinalIgnoreCase)) {
      AddUnique(sources, ResourceSource(name + std::string(SuffixA)));
      AddUnique(sources, ResourceSource(name + std::string(SuffixB)));
    }
  }
  for (const auto& key : entry.ContentIds) {
    if (!text::IsBlank(key)) AddUnique(sources, ResourceSource(key));
  }
  // A separate pass, so that the direct names of all content keys rank ahead of any alias.
  for (const auto& key : entry.ContentIds) {
    if (text::IsBlank(key)) continue;
    if (const auto* alias = FindAlias(text::Trim(key))) AddUnique(sources, ResourceSource(*alias));
  }
  AddKindPictures(sources, entry);
  return sources;
}

}  // namespace velmora::sections

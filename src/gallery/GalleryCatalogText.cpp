/*
 * Turns catalogue text into lists of GalleryEntry and wraps a list or a failure in a
 * GalleryCatalogResult. Both line parsers and ParseDocument end in AddRecord, so a record means
 * the same in either form. The parsers keep the text order and the blank paths; a caller runs
 * CleanUp before Parsed, which takes the list as it stands. Nothing is stored between calls.
 */
#include "gallery/GalleryCatalogText.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "gallery/GalleryEntryRecord.h"

namespace velmora {

namespace {

GalleryEntry ToEntry(const GalleryEntryRecord& record) {
  // The values are matched by position, so their order must follow the fields of GalleryEntry;
  // swapping two of the same type would still compile.
  return GalleryEntry{record.Index,   record.Category, record.Caption,  record.ImagePath, record.AuxInt1,
                      record.AuxInt2, record.Fraction, record.AuxInt3, record.AuxFloat};
}

// One record object; a JSON null is no entry.
void AddRecord(const engine::json::Json& value, std::vector<GalleryEntry>& entries) {
  if (value.is_null()) return;
  // Any other value, such as 5 or [], ends the whole parse, and the records gathered so far are
  // lost with the exception.
  if (!value.is_object()) throw engine::json::JsonParseError("a catalogue record is not an object");
  entries.push_back(ToEntry(engine::json::FromJson<GalleryEntryRecord>(value)));
}

void AddLine(std::string_view line, std::vector<GalleryEntry>& entries) {
  if (engine::text::IsBlank(line)) return;
  AddRecord(engine::json::Parse(line), entries);
}

}  // namespace

std::vector<GalleryEntry> GalleryCatalogText::ParseDocument(std::string_view text) {
  auto document = engine::json::Parse(text);
  if (!document.is_object()) throw engine::json::JsonParseError("the gallery catalogue is not a JSON object");
  std::vector<GalleryEntry> entries;
  auto list = document.find(std::string(kEntriesMember));
  if (list == document.end() || !list->is_array()) return entries;
  for (const auto& record : *list) AddRecord(record, entries);
  return entries;
}

std::vector<GalleryEntry> GalleryCatalogText::ParseLines(std::string_view text) {
  std::vector<GalleryEntry> entries;
  std::size_t start = 0;
  // In "a\r\nb" the cuts are "a", an empty piece between CR and LF, and "b"; AddLine skips the
  // empty one, so a pair needs no special case. A start equal to the size gives one last empty
  // piece.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    AddLine(text.substr(start, end - start), entries);
    start = end + 1;
  }
  return entries;
}

std::vector<GalleryEntry> GalleryCatalogText::ParseLines(std::istream& lines) {
  std::vector<GalleryEntry> entries;
  std::string line;
  while (std::getline(lines, line)) {
    // getline removes the LF only, so the CR of a pair is still at the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    AddLine(line, entries);
  }
  return entries;
}

void GalleryCatalogText::CleanUp(std::vector<GalleryEntry>& entries) {
  std::erase_if(entries, [](const GalleryEntry& entry) { return engine::text::IsBlank(entry.ImagePath); });
  // A stable order by Index: equal indices keep their text order.
  std::vector<std::pair<std::size_t, GalleryEntry>> numbered;
  numbered.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) numbered.emplace_back(i, std::move(entries[i]));
  // std::sort does not keep ties in order, so the old position decides them: indices 3, 1, 3
  // become 1, the first 3, the second 3.
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
    return a.second.Index != b.second.Index ? a.second.Index < b.second.Index : a.first < b.first;
  });
  entries.clear();
  for (auto& [position, entry] : numbered) entries.push_back(std::move(entry));
}

GalleryCatalogResultPtr GalleryCatalogText::Parsed(std::string_view source, std::string root, std::string_view title,
                                                   std::vector<GalleryEntry> entries) {
  // Built before the return statement, which moves the entries away.
  std::string status = entries.empty()
                           ? std::string(kNoEntriesText)
                           : engine::text::Replace(kEntryCountFormat, "{0}", std::to_string(entries.size()));
  return std::make_shared<GalleryCatalogResult>(std::string(source), std::move(root), std::string(title),
                                                std::move(entries), std::move(status));
}

GalleryCatalogResultPtr GalleryCatalogText::Failed(std::string_view source, std::string_view status) {
  return std::make_shared<GalleryCatalogResult>(std::string(source), std::string(), std::string(kDefaultTitle),
                                                std::vector<GalleryEntry>{}, std::string(status));
}

std::string GalleryCatalogText::TitleOrDefault(std::string_view text) {
  if (engine::text::IsBlank(text)) return std::string(kDefaultTitle);
  return engine::text::Trim(text);
}

}  // namespace velmora

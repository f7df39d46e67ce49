/*
 * Builds the built-in section table once from one constant list of rows and answers lookups on it.
 * The first call that needs it makes the descriptors, the primary subset and the numbered entries
 * out of Rows(), and they then stay for the life of the program, so callers may keep the returned
 * spans, references and pointers. Lookups differ in how they treat case and in what an unknown id
 * yields: some fall back to the first row, others return null, false or an empty string.
 */
#include "learning/SectionTable.h"

#include <array>
#include <map>
#include <vector>

#include "engine/core/Text.h"

namespace velmora::learning {

namespace text = engine::text;

namespace {

struct SectionRow {
  std::string_view id;
  std::string_view label;
  std::string_view title;
  std::vector<std::string_view> entryTitles;
};

// Row order is the table's order; entry k of a section has the id
// "<section>-<k>".
const std::array<SectionRow, 6>& Rows() {
  // Ids follow from positions, so a title inserted in the middle renumbers the entries after it;
  // equal titles, as in bone-4 and bone-5, are still distinct entries. The first row is also the
  // fallback section, and the first three are the primary ones.
  static const std::array<SectionRow, 6> rows = {{
      {"bone", "Section 1", "Bones",
       {"The skeleton", "The skull", "The spine", "Bones of the limbs", "Bones of the limbs"}},
      {"ligament", "Section 2", "Ligaments",
       {"What ligaments do", "Ligaments of the knee", "Ligaments of the ankle", "Ligaments of the shoulder",
        "How the body moves", "Ligaments of the elbow", "Ligaments of the wrist", "Ligaments of the hip",
        "Ligaments of the spine", "Injuries and healing", "Ligaments of the jaw", "Ligaments of the pelvis"}},
      {"organ", "Section 3", "Organs",
       {"Organ systems", "The heart", "The lungs", "The liver", "The stomach", "The intestines", "The kidneys",
        "How the body moves", "The brain", "The spleen", "The pancreas", "The bladder", "The thyroid",
        "Injuries and healing", "The gallbladder", "Review of the organs"}},
      {"muscle", "Section 4", "Muscles", {"Muscles of the arm", "Muscles of the leg"}},
      {"artery", "Section 5", "Arteries", {"The aorta", "Arteries of the limbs"}},
      {"skin", "Section 6", "Skin", {"Layers of the skin", "Skin and protection"}},
  }};
  return rows;
}

struct Table {
  std::vector<SectionDescriptor> all;
  std::vector<SectionDescriptor> primary;
  // std::less<> lets a string_view be looked up without building a string. The map iterates in id
  // order (artery, bone, ...), not in table order.
  std::map<std::string, std::vector<SectionEntry>, std::less<>> entriesBySection;
};

const Table& TheTable() {
  static const Table table = [] {
    Table t;
    for (const auto& row : Rows()) t.all.emplace_back(std::string(row.id), std::string(row.label), std::string(row.title));
    // Copies bone, ligament and organ; the range needs at least three rows.
    t.primary.assign(t.all.begin(), t.all.begin() + 3);
    for (const auto& row : Rows()) {
      auto& entries = t.entriesBySection[std::string(row.id)];
      // Numbers count from 1 while titles are indexed from 0: k = 2 of bone gives the id bone-2,
      // the label "Lesson 2" and the title "The skull".
      for (std::size_t k = 1; k <= row.entryTitles.size(); ++k) {
        entries.emplace_back(std::string(row.id) + "-" + std::to_string(k), "Lesson " + std::to_string(k),
                             std::string(row.entryTitles[k - 1]));
      }
    }
    return t;
  }();
  return table;
}

const SectionRow* FindRow(std::string_view sectionId) {
  for (const auto& row : Rows()) {
    if (row.id == sectionId) return &row;
  }
  return nullptr;
}

bool IsEntryId(std::string_view entryId) {
  for (const auto& [section, entries] : TheTable().entriesBySection) {
    for (const auto& entry : entries) {
      if (entry.Id() == entryId) return true;
    }
  }
  return false;
}

}  // namespace

std::span<const SectionDescriptor> SectionTable::AllSections() { return TheTable().all; }

std::span<const SectionDescriptor> SectionTable::GetPrimarySections() { return TheTable().primary; }

const std::string& SectionTable::DefaultSectionId() { return TheTable().all.front().Id(); }

const SectionDescriptor& SectionTable::FindSectionEntries(std::string_view sectionId) {
  for (const auto& section : TheTable().primary) {
    if (section.Id() == sectionId) return section;
  }
  // A built-in section outside the primary ones lands here too: muscle yields bone.
  return TheTable().all.front();
}

const SectionDescriptor* SectionTable::TryGetBuiltInSection(std::string_view sectionId) {
  for (const auto& section : TheTable().all) {
    if (text::EqualsIgnoreCase(section.Id(), sectionId)) return &section;
  }
  return nullptr;
}

std::span<const SectionEntry> SectionTable::GetEntriesOfSection(std::string_view sectionId) {
  const auto& bySection = TheTable().entriesBySection;
  auto found = bySection.find(sectionId);
  // The match is exact, so "Organ" gets bone's entries. at() finds its key because the default id
  // comes from the same rows that filled the map.
  return found != bySection.end() ? found->second : bySection.at(DefaultSectionId());
}

bool SectionTable::GetSectionDescriptors(std::string_view entryId, std::string& sectionId) {
  // Cleared first so that a false return leaves no earlier id behind.
  sectionId.clear();
  if (text::IsBlank(entryId)) return false;
  for (const auto& row : Rows()) {
    for (const auto& entry : TheTable().entriesBySection.at(std::string(row.id))) {
      if (text::EqualsIgnoreCase(entry.Id(), entryId)) {
        sectionId = std::string(row.id);
        return true;
      }
    }
  }
  // Listed ids win over the prefix; basics-7 is in no row and so resolves to bone.
  if (text::StartsWith(entryId, kFirstSectionEntryPrefix, text::StringComparison::OrdinalIgnoreCase)) {
    sectionId = DefaultSectionId();
    return true;
  }
  return false;
}

std::string SectionTable::GetSectionEntryTitleKey(std::string_view sectionId) {
  const auto* row = FindRow(sectionId);
  return "section." + std::string(row ? row->id : Rows().front().id) + ".label";
}

std::string SectionTable::GetSectionEntryIconKey(std::string_view sectionId) {
  const auto* row = FindRow(sectionId);
  return "section." + std::string(row ? row->id : Rows().front().id) + ".title";
}

std::string SectionTable::GetSectionEntryKey(std::string_view entryId) {
  // Exact match, unlike GetSectionDescriptors: bone-5 gives entry.bone-5.title, while Bone-5 and
  // bone-6 give an empty key.
  if (!IsEntryId(entryId)) return {};
  return "entry." + std::string(entryId) + ".title";
}

}  // namespace velmora::learning

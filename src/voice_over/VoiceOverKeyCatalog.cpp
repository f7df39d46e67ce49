/*
 * Builds the sorted voice-over work list of one language from the structure catalogue. Once the
 * content system is initialised, each structure offers its name and its description as candidates;
 * a candidate becomes an item if it has text, its clip is listed in the content system and no
 * mirrored structure already covers it. Matching review records are then merged in by key, and the
 * items are ordered through a list of indices. The key made by MakeKey links a text to both its
 * clip and its review record.
 */
#include "voice_over/VoiceOverKeyCatalog.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Text.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/content/ContentSystem.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

// Hash and equality both ignore letter case and must change together: ids that compare equal have
// to hash alike, or lookups would miss them.
struct IgnoreCaseHash {
  std::size_t operator()(const std::string& text) const { return std::hash<std::string>{}(engine::text::ToLower(text)); }
};
struct IgnoreCaseEqual {
  bool operator()(const std::string& a, const std::string& b) const { return engine::text::EqualsIgnoreCase(a, b); }
};
using StructuresById = std::unordered_map<std::string, StructureRecordPtr, IgnoreCaseHash, IgnoreCaseEqual>;

// Returns a reference into the structure, which must outlive its use. Any kind other than the name
// kind selects the descriptions.
const std::optional<LocalizedTextPair>& BlockOf(const StructureRecord& structure, std::string_view kind) {
  return engine::text::EqualsIgnoreCase(kind, VoiceOverKeyCatalog::kKindName) ? structure.Names
                                                                              : structure.Descriptions;
}

}  // namespace

VoiceOverKeyCatalog::VoiceOverKeyCatalog(std::shared_ptr<StructureCatalog> structures,
                                         std::shared_ptr<IAssetAddressResolver> addresses)
    : structures_(std::move(structures)), addresses_(std::move(addresses)) {}

std::string VoiceOverKeyCatalog::MakeKey(std::string_view id, std::string_view kind, std::string_view language) {
  return std::string(id) + std::string(kKeySeparator) + std::string(kind) + std::string(kKeySeparator) +
         std::string(language);
}

std::string VoiceOverKeyCatalog::GetLocalizedText(const std::optional<LocalizedTextPair>& block,
                                                  std::string_view language) {
  // An absent block gives an empty text, which BuildItemsAsync later drops as blank.
  if (!block) return {};
  return engine::text::EqualsIgnoreCase(language, LocalizationNames::English) ? block->English : block->Russian;
}

// Only an id ending in the first side's suffix has a mirror, so the relation runs one way and two
// sides can never leave each other out.
std::optional<std::string> VoiceOverKeyCatalog::GetMirrorId(std::string_view id) {
  if (engine::text::IsBlank(id) ||
      !engine::text::EndsWith(id, kFirstSide, engine::text::StringComparison::OrdinalIgnoreCase)) {
    return std::nullopt;
  }
  return std::string(id.substr(0, id.size() - kFirstSide.size())) + std::string(kSecondSide);
}

bool VoiceOverKeyCatalog::AudioClipExists(std::string_view address) {
  std::vector<engine::ResourceLocation> found;
  const std::optional<std::type_index> type = std::type_index(typeid(engine::AudioClip));
  for (const auto& locator : engine::ContentSystem::ResourceLocators()) {
    // The first locator that knows the address as an audio clip settles it; the locations
    // collected in found are not used.
    if (locator && locator->Locate(address, type, found)) return true;
  }
  return false;
}

engine::Task<std::vector<VoiceOverItem>> VoiceOverKeyCatalog::BuildItemsAsync(std::string language,
                                                                              std::vector<VoiceOverRecord> records,
                                                                              engine::CancellationToken token) {
  // Every build awaits the same one initialisation of the content system.
  auto initialization = engine::ContentSystem::InitializeAsync();
  // The locators are consulted only after this wait, since AudioClipExists relies on an
  // initialised content system.
  co_await initialization.Task();
  if (initialization.Status() != engine::AsyncOperationStatus::Succeeded) {
    if (auto failure = initialization.OperationException()) std::rethrow_exception(failure);
    throw std::runtime_error("The content system did not initialise");
  }

  std::unordered_map<std::string, const VoiceOverRecord*> recordsByKey;
  for (const auto& record : records) {
    // The pointers refer to the by-value parameter, which lives in the coroutine's frame and is
    // not changed. Of several records with the same key the first one counts.
    if (!engine::text::IsBlank(record.Key)) recordsByKey.try_emplace(record.Key, &record);
  }
  auto structures = structures_ ? structures_->AllRecords() : std::vector<StructureRecordPtr>{};
  StructuresById byId;
  for (const auto& structure : structures) {
    if (structure && !engine::text::IsBlank(structure->Id)) byId.try_emplace(structure->Id, structure);
  }

  auto resolve = [this](const std::string& key) { return addresses_ ? addresses_->ResolveAddress(key) : key; };
  // A first-side text is left out when the second side has exactly the same text in this language
  // and a clip of its own. If the texts differ, or the mirror has no clip, the first side stays a
  // candidate.
  auto coveredByMirror = [&](const StructureRecord& structure, std::string_view kind, const std::string& text) {
    auto mirrorId = GetMirrorId(structure.Id);
    if (!mirrorId) return false;
    auto mirror = byId.find(*mirrorId);
    if (mirror == byId.end()) return false;
    if (text != GetLocalizedText(BlockOf(*mirror->second, kind), language)) return false;
    return AudioClipExists(resolve(MakeKey(mirror->second->Id, kind, language)));
  };

  std::vector<VoiceOverItem> items;
  auto add = [&](const StructureRecord& structure, std::string_view kind, const std::string& text) {
    if (engine::text::IsBlank(structure.Id) || engine::text::IsBlank(text)) return;
    if (coveredByMirror(structure, kind, text)) return;
    auto key = MakeKey(structure.Id, kind, language);
    // A text whose clip is not listed gives no item at all; the Missing status comes from the
    // review state, not from this test.
    if (!AudioClipExists(resolve(key))) return;
    VoiceOverItem item;
    item.Key = key;
    item.EntryKey = structure.Id;
    item.Language = language;
    item.TextKind = std::string(kind);
    item.Tags = structure.Type;
    item.Groups = structure.Regions;
    item.Title = GetLocalizedText(structure.Names, language) + std::string(kTitleSeparator) + std::string(kind);
    item.SourceText = text;
    // The key is matched with exact letter case. Without a record the item keeps its default
    // status, Missing.
    if (auto found = recordsByKey.find(item.Key); found != recordsByKey.end()) ApplyReviewRecord(item, *found->second);
    items.push_back(std::move(item));
  };

  for (const auto& structure : structures) {
    // Checked once per structure; a cancelled build throws and returns no partial list.
    token.ThrowIfCancellationRequested();
    if (!structure) continue;
    add(*structure, kKindName, GetLocalizedText(structure->Names, language));
    add(*structure, kKindInfo, GetLocalizedText(structure->Descriptions, language));
  }

  // Status, then title, then kind; equal items keep catalogue order.
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&items](std::size_t left, std::size_t right) {
    const auto& a = items[left];
    const auto& b = items[right];
    const int rankA = VoiceOverStatus::Rank(a.Status), rankB = VoiceOverStatus::Rank(b.Status);
    if (rankA != rankB) return rankA < rankB;
    if (int byTitle = engine::text::CompareIgnoreCase(a.Title, b.Title); byTitle != 0) return byTitle < 0;
    if (int byKind = engine::text::Compare(a.TextKind, b.TextKind); byKind != 0) return byKind < 0;
    // The index breaks ties, so std::sort gives a repeatable order although it is not stable by
    // itself.
    return left < right;
  });
  std::vector<VoiceOverItem> sorted;
  sorted.reserve(items.size());
  // Each index occurs once, so no item is moved twice. The moves must follow the sort, whose
  // comparison still reads the items.
  for (auto index : order) sorted.push_back(std::move(items[index]));
  co_return sorted;
}

}  // namespace velmora

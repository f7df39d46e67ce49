#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "scene/structures/StructureRecord.h"
#include "ui/localization/LocalizedTextPair.h"
#include "voice_over/IAssetAddressResolver.h"
#include "voice_over/IVoiceOverKeyCatalog.h"

namespace velmora {

class StructureCatalog;

// Decides which texts are voice-over items: for every structure record, its
// name (kind "name") and its description (kind "info") in the language,
// each only when the content system lists a narration clip under the item's
// key "<id>__<kind>__<language>". A left-side structure (id ending "(L)")
// whose right-side counterpart ("(R)") has the identical text with a clip of its
// own is left out: one recording serves both. Only structure texts are
// items: the lessons' narrations are not.
class VoiceOverKeyCatalog final : public IVoiceOverKeyCatalog {
 public:
  static constexpr std::string_view kKeySeparator = "__";
  static constexpr std::string_view kKindName = "name";
  static constexpr std::string_view kKindInfo = "info";
  static constexpr std::string_view kTitleSeparator = " / ";
  static constexpr std::string_view kFirstSide = StructureRecord::kLeftIdMarker;
  static constexpr std::string_view kSecondSide = StructureRecord::kRightIdMarker;

  using Deps = engine::Inject<StructureCatalog, IAssetAddressResolver>;
  VoiceOverKeyCatalog(std::shared_ptr<StructureCatalog> structures, std::shared_ptr<IAssetAddressResolver> addresses);

  engine::Task<std::vector<VoiceOverItem>> BuildItemsAsync(std::string language, std::vector<VoiceOverRecord> records,
                                                           engine::CancellationToken token) override;

  static std::string MakeKey(std::string_view id, std::string_view kind, std::string_view language);
  static std::string GetLocalizedText(const std::optional<LocalizedTextPair>& block, std::string_view language);
  static std::optional<std::string> GetMirrorId(std::string_view id);
  // Whether some catalogue of the content system lists an audio clip there.
  static bool AudioClipExists(std::string_view address);

 private:
  std::shared_ptr<StructureCatalog> structures_;
  std::shared_ptr<IAssetAddressResolver> addresses_;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "scene/structures/StructureRecord.h"
#include "ui/localization/LocalizedTextPair.h"
#include "voice_over/IAssetAddressResolver.h"
#include "voice_over/ILessonNarrations.h"
#include "voice_over/IVoiceOverKeyCatalog.h"

namespace engine {
class AudioClip;
}

namespace velmora {

class StructureCatalog;

// Decides which texts are voice-over items: for every structure record, its
// name (kind "name") and its description (kind "info") in the language,
// each only when the content system lists a narration clip under the item's
// key "<id>__<kind>__<language>". A left-side structure (id ending "(L)")
// whose right-side counterpart ("(R)") has the identical text with a clip of its
// own is left out: one recording serves both. Then every lesson narration
// (kind "narration") whose clip exists, keyed by the clip's own address
// "<lesson id>_<language>", so that an approved recording is what the lesson
// plays from then on.
class VoiceOverKeyCatalog final : public IVoiceOverKeyCatalog {
 public:
  static constexpr std::string_view kKeySeparator = "__";
  static constexpr std::string_view kKindName = "name";
  static constexpr std::string_view kKindInfo = "info";
  static constexpr std::string_view kKindNarration = "narration";
  // Between a lesson's id and the language in its clip's address.
  static constexpr std::string_view kNarrationSeparator = "_";
  // Where the built-in narration clips lie among the resources.
  static constexpr std::string_view kNarrationFolder = "narration/";
  static constexpr std::string_view kTitleSeparator = " / ";
  static constexpr std::string_view kFirstSide = StructureRecord::kLeftIdMarker;
  static constexpr std::string_view kSecondSide = StructureRecord::kRightIdMarker;

  using Deps = engine::Inject<StructureCatalog, IAssetAddressResolver, engine::InjectOptional<ILessonNarrations>>;
  VoiceOverKeyCatalog(std::shared_ptr<StructureCatalog> structures, std::shared_ptr<IAssetAddressResolver> addresses,
                      std::shared_ptr<ILessonNarrations> lessons = nullptr);

  engine::Task<std::vector<VoiceOverItem>> BuildItemsAsync(std::string language, std::vector<VoiceOverRecord> records,
                                                           engine::CancellationToken token) override;

  static std::string MakeKey(std::string_view id, std::string_view kind, std::string_view language);
  static std::string GetLocalizedText(const std::optional<LocalizedTextPair>& block, std::string_view language);
  static std::optional<std::string> GetMirrorId(std::string_view id);
  // Whether some catalogue of the content system lists an audio clip there.
  static bool AudioClipExists(std::string_view address);
  // Whether a clip lies under the address in the content system or among
  // the built-in narration clips.
  static bool NarrationClipExists(std::string_view address);
  // The built-in narration clip under the address, decoded; null when there
  // is none or it does not decode.
  static std::shared_ptr<engine::AudioClip> LoadBuiltInNarrationClip(std::string_view address);

 private:
  std::shared_ptr<StructureCatalog> structures_;
  std::shared_ptr<IAssetAddressResolver> addresses_;
  std::shared_ptr<ILessonNarrations> lessons_;
};

}  // namespace velmora

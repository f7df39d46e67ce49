#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/canvas/Text.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/localization/ILocalizationService.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// Fills three labels of the viewer scene (title, localized name, localized
// description) for the loaded model or for one structure record. It has no
// subscriptions of its own: the scene's wiring calls it.
class ModelCaptionBinder : public engine::MonoBehaviour {
 public:
  using Deps = engine::Inject<StructureCatalog, ILocalizationService, ISceneFacade>;
  void Construct(std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<ILocalizationService> localization,
                 std::shared_ptr<ISceneFacade> scene);

  // The scene's labels; any of them may be missing.
  void SetLabels(std::shared_ptr<engine::canvas::Text> title, std::shared_ptr<engine::canvas::Text> name,
                 std::shared_ptr<engine::canvas::Text> description);

  // No title; the name and description of the loaded content's record
  // (a long content id that the catalogue lacks is tried again with its
  // first two and last two '_' parts), else empty texts.
  void ShowModelCaption();
  // The title from the record's id and its localized name and description;
  // the model's caption for no record.
  void ShowStructureCaption(const StructureRecordPtr& record);

  // The id after its first '_' (the whole id without one), trimmed.
  static std::string TitleFromId(std::string_view id);
  // The shorter id tried for a model id of more than three '_' parts that
  // the catalogue lacks; empty for shorter ids.
  static std::string ShortenedModelId(std::string_view id);

 private:
  void ShowTexts(const StructureRecord* record);
  static void SetText(const std::shared_ptr<engine::canvas::Text>& label, std::string text);

  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<engine::canvas::Text> title_;
  std::shared_ptr<engine::canvas::Text> name_;
  std::shared_ptr<engine::canvas::Text> description_;
};

}  // namespace velmora

/*
 * Writes the caption labels for one structure record or for the content now loaded in the scene.
 * Both routes end in ShowTexts, which looks up the record's keys in the UI localization table;
 * they differ in how the record is found and whether the title is filled. Construct must run
 * before a caption is shown, because the catalogue, localization and scene are dereferenced
 * directly, while labels are checked at each write.
 */
#include "main_viewer/ModelCaptionBinder.h"

#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

void ModelCaptionBinder::Construct(std::shared_ptr<StructureCatalog> catalog,
                                   std::shared_ptr<ILocalizationService> localization,
                                   std::shared_ptr<ISceneFacade> scene) {
  catalog_ = std::move(catalog);
  localization_ = std::move(localization);
  scene_ = std::move(scene);
}

void ModelCaptionBinder::SetLabels(std::shared_ptr<engine::canvas::Text> title,
                                   std::shared_ptr<engine::canvas::Text> name,
                                   std::shared_ptr<engine::canvas::Text> description) {
  title_ = std::move(title);
  name_ = std::move(name);
  description_ = std::move(description);
}

std::string ModelCaptionBinder::TitleFromId(std::string_view id) {
  auto separator = id.find('_');
  // Only the first '_' splits, so "bone_left_arm" gives "left_arm", and "bone_" gives an empty
  // title.
  return engine::text::Trim(separator == std::string_view::npos ? id : id.substr(separator + 1));
}

std::string ModelCaptionBinder::ShortenedModelId(std::string_view id) {
  auto parts = engine::text::Split(id, '_');
  if (parts.size() <= 3) return {};
  // "a_b_c_d_e" becomes "a_b_d_e", while an id of exactly four parts comes back unchanged.
  return parts[0] + "_" + parts[1] + "_" + parts[parts.size() - 2] + "_" + parts.back();
}

void ModelCaptionBinder::SetText(const std::shared_ptr<engine::canvas::Text>& label, std::string text) {
  if (engine::IsAlive(label)) label->SetText(std::move(text));
}

void ModelCaptionBinder::ShowTexts(const StructureRecord* record) {
  SetText(name_, record ? localization_->GetText(record->NameKey, LocalizationNames::UiTable) : std::string());
  SetText(description_,
          record ? localization_->GetText(record->DescriptionKey, LocalizationNames::UiTable) : std::string());
}

void ModelCaptionBinder::ShowModelCaption() {
  const std::string& id = scene_->Model().KeyState()->ContentId();
  auto record = catalog_->Find(id);
  if (!record) {
    auto shortened = ShortenedModelId(id);
    if (!shortened.empty()) record = catalog_->Find(shortened);
  }
  // Clears the title that an earlier structure caption may have left in the label.
  SetText(title_, std::string());
  ShowTexts(record.get());
}

void ModelCaptionBinder::ShowStructureCaption(const StructureRecordPtr& record) {
  if (!record) {
    ShowModelCaption();
    return;
  }
  SetText(title_, TitleFromId(record->Id));
  ShowTexts(record.get());
}

}  // namespace velmora

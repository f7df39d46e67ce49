#pragma once

#include "engine/core/Container.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/picking/IPickHandler.h"
#include "viewer/selection/ISelectionService.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

// A click on a structure whose type list holds the marker type word adds it
// to the selection instead of replacing the selection. It must be asked
// before the structure pick handler, which accepts every structure.
class KeywordPickHandler : public IPickHandler {
 public:
  using Deps = engine::Inject<ISelectionService>;
  explicit KeywordPickHandler(std::shared_ptr<ISelectionService> selection) : selection_(std::move(selection)) {}

  bool CanHandle(const std::shared_ptr<engine::GameObject>& object) override {
    auto record = StructureComponent::RecordOf(object.get());
    return record && MarkerTag::TypeListHasMarkerWord(record->Type);
  }
  void Handle(const std::shared_ptr<engine::GameObject>& object) override { selection_->AddToSelection(object); }

 private:
  std::shared_ptr<ISelectionService> selection_;
};

}  // namespace velmora

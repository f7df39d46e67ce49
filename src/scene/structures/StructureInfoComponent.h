#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// The component on every structure object of the loaded model: the
// structure's catalogue record (null on an object the catalogue does not
// list). The mesh-name parsing attaches it when a model is instantiated.
class StructureInfoComponent : public engine::Component {
 public:
  StructureInfoComponent() = default;
  explicit StructureInfoComponent(StructureRecordPtr record) : record_(std::move(record)) {}

  const StructureRecordPtr& Record() const { return record_; }
  void SetRecord(StructureRecordPtr record) { record_ = std::move(record); }

  // Copies of a structure object refer to the same record.
  std::shared_ptr<engine::Component> Clone() const override;

  // The record of an object's component, or null.
  static StructureRecordPtr RecordOf(const engine::GameObject* object);

 private:
  StructureRecordPtr record_;
};

// The name the viewer's Parts use for the same component.
using StructureComponent = StructureInfoComponent;

}  // namespace velmora

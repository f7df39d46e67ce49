/*
 * Makes one pin per call from a prefab that is held for the factory's lifetime, so the cost of
 * building it is paid once.
 */
#include "viewer/pins/PinFactory.h"

#include "engine/core/Quaternion.h"
#include "viewer/pins/PinBillboard.h"
#include "viewer/pins/PinPrefab.h"
#include "viewer/pins/PinStyle.h"

namespace velmora {

PinFactory::PinFactory() : prefab_(PinPrefab::Build()) {}

std::shared_ptr<engine::GameObject> PinFactory::Create(const PlacementRecord& record, engine::Transform& parent) {
  auto pin = prefab_->Instantiate(&parent);
  pin->SetName(record.Name);
  pin->transform().SetLocalPositionAndRotation(record.Position, engine::Quaternion::Euler(record.Rotation));
  // Styling hands the billboard its line, head and dot, which the copied prefab has not assigned.
  PinStyle::SetupPin(*pin);
  if (auto billboard = pin->GetComponent<PinBillboard>()) billboard->SetPlacement(record.Name, record.Owner);
  return pin;
}

}  // namespace velmora

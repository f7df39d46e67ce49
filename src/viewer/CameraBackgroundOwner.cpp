/*
 * Keeps one claim in the runtime's local state: a later Claim replaces an earlier one, and owners
 * are only compared, never dereferenced.
 */
#include "viewer/CameraBackgroundOwner.h"

#include "engine/core/RuntimeLocal.h"

namespace velmora {

namespace {

struct CameraBackgroundClaim {
  const void* owner = nullptr;
};

CameraBackgroundClaim& State() { return engine::RuntimeLocal<CameraBackgroundClaim>::Get(); }

}  // namespace

void CameraBackgroundOwner::Claim(const void* owner) { State().owner = owner; }

// Null never holds the claim, even while the stored owner is null.
bool CameraBackgroundOwner::Holds(const void* owner) { return owner && State().owner == owner; }

bool CameraBackgroundOwner::Release(const void* owner) {
  if (!Holds(owner)) return false;
  State().owner = nullptr;
  return true;
}

}  // namespace velmora

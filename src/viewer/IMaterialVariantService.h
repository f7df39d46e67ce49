#pragma once

namespace velmora {

// Highlight materials of the 3D viewer; the operation the scene model calls.
class IMaterialVariantService {
 public:
  virtual ~IMaterialVariantService() = default;

  // Puts back, on every renderer it changed, the shared materials it had
  // replaced with highlight variants.
  virtual void RestoreAll() = 0;
};

}  // namespace velmora

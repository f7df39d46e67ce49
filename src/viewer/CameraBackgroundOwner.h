#pragma once

namespace velmora {

// Who set the main camera's background last. Screens that give the 3D view
// a background of their own (the viewer, the quiz) claim it when they set
// it and put the camera's own back only while they still hold it: a screen
// covered by another, whose hide ends after a fade, then leaves the newer
// screen's background alone. The claim belongs to the running engine.
class CameraBackgroundOwner {
 public:
  static void Claim(const void* owner);
  static bool Holds(const void* owner);
  // Gives the claim up when `owner` holds it; answers whether it did.
  static bool Release(const void* owner);
};

}  // namespace velmora

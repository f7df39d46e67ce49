#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace velmora {

// Whether each of the two sound packages is switched on.
struct PackageFlags {
  bool PackA = false;
  bool PackB = false;
};

struct PackageProgress {
  float Fraction = 0;
  std::string Text;
};

// The two downloadable sound packages of the viewer (pack A: the spoken
// structure names, pack B: the spoken descriptions) and the playing of a
// selected structure's sounds.
class IContentPackages {
 public:
  virtual ~IContentPackages() = default;

  // Plays the newly selected structure's sounds; whether it asked for any.
  virtual bool OnObjectSelected(const std::shared_ptr<engine::GameObject>& object) = 0;
  // Switches a pack off, or downloads it (when needed) and switches it on.
  virtual void DownloadPackA() = 0;
  virtual void DownloadPackB() = 0;
  // When the viewer is shown.
  virtual void Refresh() = 0;
  // When the viewer is hidden: stops a running download and the sound.
  virtual void Stop() = 0;
  // Reads the switches again and raises FlagsChanged.
  virtual void RaiseFlags() = 0;

  virtual engine::Event<const PackageFlags&>& FlagsChanged() = 0;
  virtual engine::Event<>& DownloadFailed() = 0;
  // The package is not offered (no catalogue lists it).
  virtual engine::Event<>& PackageUnavailable() = 0;
  virtual engine::Event<>& DownloadStarted() = 0;
  virtual engine::Event<const PackageProgress&>& DownloadProgress() = 0;
  virtual engine::Event<>& DownloadFinished() = 0;
};

}  // namespace velmora

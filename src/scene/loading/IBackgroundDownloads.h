#pragma once

namespace velmora {

// The start-up's background download of content packages, which a model
// load pauses for as long as it runs (the start-up orchestrator provides it;
// without one nothing is paused).
class IBackgroundDownloads {
 public:
  virtual ~IBackgroundDownloads() = default;
  virtual void PauseBackgroundDownloads() = 0;
  // Starts the download again from its first key.
  virtual void ResumeBackgroundDownloads() = 0;
};

}  // namespace velmora

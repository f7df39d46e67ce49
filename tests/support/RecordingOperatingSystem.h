#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/web/IOperatingSystem.h"
#include "engine/web/Url.h"

namespace velmora::testing {

// Stands in for the desktop in tests: records what the application asked
// to open or start instead of doing it. It refuses what the real one
// refuses (addresses other than http and https), with the same warning.
class RecordingOperatingSystem : public engine::IOperatingSystem {
 public:
  bool OpenUrl(const std::string& url) override {
    if (!engine::url::IsHttpUrl(url)) {
      engine::Debug::LogWarning("Refused to open a link that is not an http or https address: " + url);
      refusedUrls.push_back(url);
      return false;
    }
    openedUrls.push_back(url);
    return openUrlSucceeds;
  }
  bool StartFile(const std::filesystem::path& file) override {
    startedFiles.push_back(file);
    return startFileSucceeds;
  }

  std::vector<std::string> openedUrls;
  std::vector<std::string> refusedUrls;
  std::vector<std::filesystem::path> startedFiles;
  // False: the desktop has no browser for the addresses it is given.
  bool openUrlSucceeds = true;
  bool startFileSucceeds = true;
};

}  // namespace velmora::testing

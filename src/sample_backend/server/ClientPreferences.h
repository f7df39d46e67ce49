#pragma once

#include <filesystem>
#include <string>

namespace velmora::sample_backend {

// Points an application's preferences file at a sample backend: both
// regional base addresses, the banner routes, the three country lookups, the
// browser sign-in's authorize page and the analytics upload all go to
// `baseUrl`; other preferences are kept. Forget removes exactly these keys
// again, so the application works offline. False, with the reason in `error`, when the file cannot be written.
class ClientPreferences {
 public:
  static bool Point(const std::filesystem::path& preferencesFile, const std::string& baseUrl, std::string& error);
  static bool Forget(const std::filesystem::path& preferencesFile, std::string& error);
};

}  // namespace velmora::sample_backend

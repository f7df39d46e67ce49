#include "engine/core/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/core/Crypto.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/core/BuildPaths.h"

namespace engine {

namespace {

struct Overrides {
  std::optional<std::string> version;
  std::optional<bool> mobile;
  std::optional<NetworkReachability> reachability;
  std::optional<SystemLanguage> language;
  std::optional<std::string> deviceId;
  std::optional<std::string> locale;
  std::optional<int> memoryMegabytes;
};

Overrides& TheOverrides() {
  static Overrides overrides;
  return overrides;
}

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string ProcessLocaleName() {
  if (TheOverrides().locale) return *TheOverrides().locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = EnvValue(name);
    if (!value.empty()) return value;
  }
  return "C";
}

std::string Trimmed(std::string text) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

}  // namespace

std::filesystem::path Application::PersistentDataPath() { return Runtime::Current().PersistentDataPath(); }
std::filesystem::path Application::TemporaryCachePath() { return Runtime::Current().TemporaryCachePath(); }
std::filesystem::path Application::AssetsPath() { return Runtime::Current().AssetsPath(); }

std::string Application::Version() { return TheOverrides().version.value_or(BuildPaths::VersionText()); }
void Application::SetVersionOverride(std::optional<std::string> version) { TheOverrides().version = std::move(version); }

bool Application::IsDebugBuild() { return BuildPaths::IsDebugBuild(); }

bool Application::IsMobilePlatform() { return TheOverrides().mobile.value_or(false); }
void Application::SetMobilePlatformOverride(std::optional<bool> mobile) { TheOverrides().mobile = mobile; }

NetworkReachability Application::InternetReachability() {
  if (TheOverrides().reachability) return *TheOverrides().reachability;
  if (EnvValue("VELMORA_OFFLINE") == "1") return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
        !(entry->ifa_flags & IFF_LOOPBACK)) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  TheOverrides().reachability = reachability;
}

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  return "Unknown";
}

const char* SystemLanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Ukrainian: return "Ukrainian";
    case SystemLanguage::Belarusian: return "Belarusian";
    case SystemLanguage::French: return "French";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Kazakh: return "Kazakh";
  }
  return "Unknown";
}

SystemLanguage Application::LanguageFromLocaleName(const std::string& localeName) {
  std::string code;
  for (char c : localeName) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::pair<const char*, SystemLanguage> table[] = {
      {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},   {"de", SystemLanguage::German},
      {"es", SystemLanguage::Spanish},    {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},
      {"be", SystemLanguage::Belarusian}, {"fr", SystemLanguage::French},    {"it", SystemLanguage::Italian},
      {"pt", SystemLanguage::Portuguese}, {"pl", SystemLanguage::Polish},    {"zh", SystemLanguage::Chinese},
      {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},    {"kk", SystemLanguage::Kazakh},
  };
  for (const auto& [prefix, language] : table) {
    if (code == prefix) return language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Application::GetSystemLanguage() {
  if (TheOverrides().language) return *TheOverrides().language;
  // LANGUAGE may list several ("ru:en"); the first one counts.
  auto language = EnvValue("LANGUAGE");
  if (!language.empty()) {
    auto first = language.substr(0, language.find(':'));
    auto found = LanguageFromLocaleName(first);
    if (found != SystemLanguage::Unknown) return found;
  }
  auto locale = ProcessLocaleName();
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return SystemLanguage::English;
  return LanguageFromLocaleName(locale);
}

void Application::SetSystemLanguageOverride(std::optional<SystemLanguage> language) {
  TheOverrides().language = language;
}

bool Application::IsFocused() { return !Runtime::HasCurrent() || Runtime::Current().HasFocus(); }

void Application::Quit() {
  if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

void Application::ResetOverrides() { TheOverrides() = Overrides{}; }

std::string SystemInfo::DeviceUniqueIdentifier() {
  if (TheOverrides().deviceId) return *TheOverrides().deviceId;
  static std::mutex mutex;
  static std::string cached;
  std::lock_guard lock(mutex);
  if (!cached.empty()) return cached;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    auto text = files::ReadAllText(path);
    if (text) {
      auto id = Trimmed(*text);
      if (!id.empty()) {
        cached = crypto::Sha1Hex("velmora-device:" + id);
        return cached;
      }
    }
  }
  // No machine id: keep a random one in the data folder.
  if (Runtime::HasCurrent()) {
    auto file = Runtime::Current().PersistentDataPath() / "device-id";
    auto stored = files::ReadAllText(file);
    if (stored && !Trimmed(*stored).empty()) return Trimmed(*stored);
    auto created = crypto::Sha1Hex(crypto::NewGuid());
    std::string error;
    if (!files::WriteAtomically(file, created, &error, 0600)) {
      Debug::LogWarning("The device identifier could not be stored: " + error);
    }
    return created;
  }
  return crypto::Sha1Hex("velmora-device:unknown");
}

void SystemInfo::SetDeviceIdentifierOverride(std::optional<std::string> id) { TheOverrides().deviceId = std::move(id); }

void SystemInfo::SetSystemMemorySizeOverride(std::optional<int> megabytes) {
  TheOverrides().memoryMegabytes = megabytes;
}

int SystemInfo::SystemMemorySize() {
  if (TheOverrides().memoryMegabytes) return *TheOverrides().memoryMegabytes;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string SystemInfo::OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

std::string SystemInfo::DeviceModel() {
  auto product = files::ReadAllText("/sys/devices/virtual/dmi/id/product_name");
  return product ? Trimmed(*product) : std::string("PC");
}

std::string CultureInfo::CurrentCultureName() {
  auto locale = ProcessLocaleName();
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "";
  auto end = locale.find_first_of(".@");
  auto name = locale.substr(0, end);
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

std::string CultureInfo::CurrentRegionCode() {
  auto name = CurrentCultureName();
  auto dash = name.find('-');
  if (dash == std::string::npos) return "";
  auto region = name.substr(dash + 1);
  if (region.size() != 2) return "";
  for (auto& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return region;
}

bool CultureInfo::IsInvariant() { return CurrentCultureName().empty(); }

std::string CultureInfo::RegionDisplayName(std::string_view regionCode, std::string_view languageCode) {
  const std::string region(regionCode);
  const icu::Locale place("", region.c_str());
  icu::UnicodeString name;
  place.getDisplayCountry(icu::Locale(std::string(languageCode).c_str()), name);
  std::string text;
  name.toUTF8String(text);
  // ICU answers an unknown region with its code.
  return text.empty() ? region : text;
}

void CultureInfo::SetLocaleOverride(std::optional<std::string> localeName) { TheOverrides().locale = std::move(localeName); }

}  // namespace engine

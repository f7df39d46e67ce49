#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The user's system language, as the engine reports it.
enum class SystemLanguage {
  Unknown,
  English,
  Russian,
  German,
  Spanish,
  Turkish,
  Ukrainian,
  Belarusian,
  French,
  Italian,
  Portuguese,
  Polish,
  Chinese,
  Japanese,
  Korean,
  Kazakh,
};

// The enumerations' names as written in code ("LinuxPlayer", "Russian").
const char* RuntimePlatformName(RuntimePlatform platform);
const char* SystemLanguageName(SystemLanguage language);

// Facts about the running application and its machine. Overrides exist for
// tests and for the command line; they are cleared when a runtime starts.
class Application {
 public:
  // Folders of the current runtime (see Runtime for how they are resolved:
  // command line, VELMORA_DATA_DIR, then $XDG_DATA_HOME/velmora).
  static std::filesystem::path PersistentDataPath();
  static std::filesystem::path TemporaryCachePath();
  static std::filesystem::path AssetsPath();

  static std::string Version();
  static void SetVersionOverride(std::optional<std::string> version);
  static std::string ProductName() { return "Velmora"; }
  static bool IsDebugBuild();
  static RuntimePlatform Platform() { return RuntimePlatform::LinuxPlayer; }
  // True on handheld platforms; this build runs on the desktop.
  static bool IsMobilePlatform();
  static void SetMobilePlatformOverride(std::optional<bool> mobile);

  // Whether a network is available (a non-loopback interface is up), unless
  // forced: VELMORA_OFFLINE=1 or SetInternetReachabilityOverride.
  static NetworkReachability InternetReachability();
  static void SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability);

  // From LANGUAGE, LC_ALL, LC_MESSAGES or LANG.
  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguageOverride(std::optional<SystemLanguage> language);
  static SystemLanguage LanguageFromLocaleName(const std::string& localeName);

  static bool IsFocused();
  static void Quit();

  static void ResetOverrides();
};

// Facts about the machine.
class SystemInfo {
 public:
  // A stable identifier of this machine for this application: a hash of the
  // system's machine id (never the raw id); when the system has none, a
  // random identifier kept in the data folder.
  static std::string DeviceUniqueIdentifier();
  static void SetDeviceIdentifierOverride(std::optional<std::string> id);
  // Physical memory in megabytes (the override when one is set).
  static int SystemMemorySize();
  static void SetSystemMemorySizeOverride(std::optional<int> megabytes);
  static std::string OperatingSystem();
  static std::string DeviceModel();
};

// The current culture, as the process locale gives it ("ru_RU.UTF-8" is the
// culture "ru-RU" in the region "RU"); "C" and "POSIX" are the invariant
// culture, which has no region.
class CultureInfo {
 public:
  static std::string CurrentCultureName();
  // The two-letter region code of the current culture; empty for the
  // invariant culture.
  static std::string CurrentRegionCode();
  static bool IsInvariant();
  static void SetLocaleOverride(std::optional<std::string> localeName);
  // The name of a two-letter region in a language ("DE" in "ru" gives
  // "Германия"); the code itself when the region is not known.
  static std::string RegionDisplayName(std::string_view regionCode, std::string_view languageCode);
};

}  // namespace engine

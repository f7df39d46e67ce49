#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The engine's key-value preferences: integers, floats and strings by key,
// kept in memory and written to one file on Save (and when the runtime shuts
// down). A key holds one type at a time; reading it as another type gives the
// default.
//
// The file is written to a temporary file beside it, flushed and renamed into
// place, with mode 0600. A file that cannot be read or parsed is logged and
// the store starts empty; the damaged file is left as it is until the next
// Save, which first keeps it aside as "<file>.corrupt". An entry that cannot
// be read as its type (an int out of range or not whole, a float beyond the
// float range, an unknown type) is logged and reads as the default; it is
// written back as it was until the key is set or deleted.
class PreferencesStore {
 public:
  explicit PreferencesStore(std::filesystem::path file);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file; false (and an error on the console) when it cannot.
  // Never throws: text that is not UTF-8 is written with replacement
  // characters (an entry whose key is not UTF-8 is left out), and every
  // other entry is written.
  bool Save();
  // A read-only store keeps its values in memory and never writes (Save
  // answers false): the file belongs to another process.
  void SetReadOnly() { readOnly_ = true; }
  bool ReadOnly() const { return readOnly_; }

  const std::filesystem::path& File() const { return file_; }
  bool LoadFailed() const { return loadFailed_; }
  std::size_t Count() const { return values_.size(); }

 private:
  void Load();
  nlohmann::ordered_json Document();
  void ForgetUnreadable(std::string_view key);
  using Value = std::variant<int, float, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // Entries of the file that could not be read, as their JSON text.
  std::map<std::string, std::string, std::less<>> unreadable_;
  bool loadFailed_ = false;
  bool readOnly_ = false;
};

// Static access to the current runtime's preferences store. Save writes at
// once (PreferencesSaver::SaveNow); PreferencesSaver::SaveSoon writes off
// the main thread.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine

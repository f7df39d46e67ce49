/*
 * Keeps typed preferences in memory and converts them to and from one JSON file. Load sorts the
 * file's entries into values_ or, when a value does not fit its type, into unreadable_ as JSON
 * text; Document merges both maps again for Save. A key sits in one of the two maps at a time,
 * which the setters and DeleteKey uphold by dropping its unreadable entry. The PlayerPrefs
 * functions forward to the current runtime's store, with Save going through PreferencesSaver.
 */
#include "engine/core/PreferencesStore.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesSaver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
// Document writes this number, but Load reads the entries without looking at it, so raising it
// alone does not change how a file is read.
constexpr int kFormatVersion = 1;

// The value of a stored entry, or nothing when it does not fit its type.
std::optional<std::variant<int, float, std::string>> ReadEntry(const std::string& type, const nlohmann::json& value) {
  // A number with a fraction part in the file, even 3.0, is not an integer to the JSON library and
  // is refused here.
  if (type == "int") {
    if (value.is_number_integer()) {
      // Large unsigned values need their own branch: 18446744073709551615 read as std::int64_t
      // would become -1 and pass the range check below.
      if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
      } else {
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
      }
    }
    return std::nullopt;
  }
  if (type == "float") {
    if (!value.is_number()) return std::nullopt;
    // Values that round to a finite float (the float range and half a step
    // past it, as a float written in its shortest form can be).
    double v = value.get<double>();
    // The bound is tested before the cast, because converting a double far outside the float range
    // is undefined behaviour.
    if (!std::isfinite(v) || std::fabs(v) >= 0x1p128) return std::nullopt;
    float narrowed = static_cast<float>(v);
    // Just below 2^128 a value can still round up to infinity, which is caught here; one less than
    // half a step past the largest float rounds down to it and is accepted.
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
  }
  if (type == "string" && value.is_string()) return value.get<std::string>();
  // Reached by an unknown type name and by a "string" entry whose value is not a string.
  return std::nullopt;
}
}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferencesStore::Load() {
  values_.clear();
  loadFailed_ = false;
  std::error_code ec;
  // A missing file is not a failed load: loadFailed_ stays false, so the first Save has nothing to
  // set aside.
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    loadFailed_ = true;
    Debug::LogError("Preferences file " + file_.string() + " cannot be read; starting with empty preferences.");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    // The engine's parser, with its nesting limit: a damaged entry is
    // written back with dump(), which recurses.
    auto document = json::Parse(buffer.str());
    const auto& entries = document.at("entries");
    if (!entries.is_object()) throw std::runtime_error("entries is not an object");
    for (const auto& [key, entry] : entries.items()) {
      // A missing "type" or "value", or a type that is not a string, throws and so rejects the
      // whole file; a value that merely does not fit its type costs just that entry.
      const auto& type = entry.at("type").get_ref<const std::string&>();
      const auto& value = entry.at("value");
      if (auto read = ReadEntry(type, value)) {
        values_[key] = std::move(*read);
      } else {
        Debug::LogError("Preferences entry '" + key + "' in " + file_.string() + " is not a valid " + type +
                        "; it reads as the default.");
        // The whole entry is kept, type and value together, so Document can parse it and put it
        // back under the same key.
        unreadable_[key] = entry.dump();
      }
    }
  } catch (const std::exception& e) {
    // Entries read before the error are dropped too, so a half-read file does not pass for a
    // complete one.
    values_.clear();
    unreadable_.clear();
    loadFailed_ = true;
    Debug::LogError("Preferences file " + file_.string() + " is damaged (" + e.what() +
                    "); starting with empty preferences.");
  }
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null when the key holds another type: after SetFloat with 1.0, GetInt with a
  // default of 7 returns 7.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int value) {
  // Document adds the unreadable entries last, so one left under this key would overwrite the new
  // value in the file.
  ForgetUnreadable(key);
  values_.insert_or_assign(std::string(key), value);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
  ForgetUnreadable(key);
  values_.insert_or_assign(std::string(key), value);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  ForgetUnreadable(key);
  values_.insert_or_assign(std::string(key), std::string(value));
}

void PreferencesStore::ForgetUnreadable(std::string_view key) {
  // The map's std::less<> lets find take the string_view without building a std::string; the erase
  // then goes by iterator.
  auto it = unreadable_.find(key);
  if (it != unreadable_.end()) unreadable_.erase(it);
}

// A key whose stored entry could not be read counts as absent here, in line with the getters,
// which return the default for it.
bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Without this, a deleted key with an unreadable entry would come back with the next Save.
  ForgetUnreadable(key);
}

void PreferencesStore::DeleteAll() {
  values_.clear();
  unreadable_.clear();
}

bool PreferencesStore::Save() {
  // Tested before the rename below, so a read-only store does not move the file either.
  if (readOnly_) return false;
  if (loadFailed_) {
    // Keep the unreadable file aside rather than overwrite it silently.
    std::error_code ec;
    auto aside = file_;
    aside += ".corrupt";
    // The rename has to come before the write, which puts the new file in this place.
    std::filesystem::rename(file_, aside, ec);
    // Cleared so that the next Save does not move the newly written file over the one kept aside.
    loadFailed_ = false;
  }
  std::string text;
  // Building or dumping the document can throw; the error becomes a false result before the
  // existing file has been replaced.
  try {
    text = json::Dump(Document(), 1);
  } catch (const std::exception& e) {
    Debug::LogError("Preferences could not be saved to " + file_.string() + ": " + e.what());
    return false;
  }
  std::string error;
  if (!files::WriteAtomically(file_, text, &error, 0600)) {
    Debug::LogError("Preferences could not be saved to " + file_.string() + ": " + error);
    return false;
  }
  return true;
}

nlohmann::ordered_json PreferencesStore::Document() {
  // The file is JSON, which holds UTF-8 only: a string value that is not
  // UTF-8 is stored with replacement characters (in memory too, so it is
  // reported once), and an entry whose key is not UTF-8 is left out.
  nlohmann::ordered_json entries = nlohmann::ordered_json::object();
  // The loop takes the values by non-const reference because it repairs text in place, which is
  // why Document is not const.
  for (auto& [key, value] : values_) {
    if (!text::IsValidUtf8(key)) {
      Debug::LogError("Preferences entry '" + text::SanitizeUtf8(key) +
                      "' has a key that is not UTF-8; it is not saved.");
      continue;
    }
    if (auto* string = std::get_if<std::string>(&value); string && !text::IsValidUtf8(*string)) {
      Debug::LogError("Preferences entry '" + key +
                      "' holds text that is not UTF-8; it is saved with replacement characters.");
      *string = text::SanitizeUtf8(*string);
    }
    nlohmann::ordered_json entry;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // These names must match the ones ReadEntry compares with. An int 7 is stored with type
          // "int" and value 7, and a later Load gives back an int.
          entry["type"] = std::is_same_v<V, int> ? "int" : std::is_same_v<V, float> ? "float" : "string";
          entry["value"] = v;
        },
        value);
    entries[key] = std::move(entry);
  }
  // Runs after the loop over values_; since no key is in both maps, nothing written above is
  // replaced.
  for (const auto& [key, raw] : unreadable_) entries[key] = nlohmann::ordered_json::parse(raw);
  nlohmann::ordered_json document;
  document["version"] = kFormatVersion;
  document["entries"] = std::move(entries);
  return document;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Runtime::Current().Prefs().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Runtime::Current().Prefs().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Runtime::Current().Prefs().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Runtime::Current().Prefs().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Runtime::Current().Prefs().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Runtime::Current().Prefs().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Runtime::Current().Prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Runtime::Current().Prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Runtime::Current().Prefs().DeleteAll(); }
// In order with the writes PreferencesSaver makes off the main thread.
bool PlayerPrefs::Save() { return PreferencesSaver::SaveNow(); }

}  // namespace engine

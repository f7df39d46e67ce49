#include "engine/core/PreferencesStore.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr int kFormatVersion = 1;
}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferencesStore::Load() {
  values_.clear();
  loadFailed_ = false;
  std::error_code ec;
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
    auto document = nlohmann::json::parse(buffer.str());
    const auto& entries = document.at("entries");
    if (!entries.is_object()) throw std::runtime_error("entries is not an object");
    for (const auto& [key, entry] : entries.items()) {
      const auto& type = entry.at("type").get_ref<const std::string&>();
      const auto& value = entry.at("value");
      if (type == "int") {
        values_[key] = value.get<int>();
      } else if (type == "float") {
        values_[key] = value.get<float>();
      } else if (type == "string") {
        values_[key] = value.get<std::string>();
      }
    }
  } catch (const std::exception& e) {
    values_.clear();
    loadFailed_ = true;
    Debug::LogError("Preferences file " + file_.string() + " is damaged (" + e.what() +
                    "); starting with empty preferences.");
  }
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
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

void PreferencesStore::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }
void PreferencesStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void PreferencesStore::DeleteAll() { values_.clear(); }

bool PreferencesStore::Save() {
  if (loadFailed_) {
    // Keep the unreadable file aside rather than overwrite it silently.
    std::error_code ec;
    auto aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    loadFailed_ = false;
  }
  nlohmann::ordered_json entries = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::ordered_json entry;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          entry["type"] = std::is_same_v<V, int> ? "int" : std::is_same_v<V, float> ? "float" : "string";
          entry["value"] = v;
        },
        value);
    entries[key] = std::move(entry);
  }
  nlohmann::ordered_json document;
  document["version"] = kFormatVersion;
  document["entries"] = std::move(entries);
  std::string error;
  if (!files::WriteAtomically(file_, document.dump(1), &error, 0600)) {
    Debug::LogError("Preferences could not be saved to " + file_.string() + ": " + error);
    return false;
  }
  return true;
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
bool PlayerPrefs::Save() { return Runtime::Current().Prefs().Save(); }

}  // namespace engine

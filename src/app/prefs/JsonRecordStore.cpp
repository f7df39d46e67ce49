/*
 * Keeps named records as JSON text in the preferences and one pending record in memory. Saving and
 * deleting change the preferences first and then save them; a failed save is logged and not
 * reported to the caller. Loading parses the text before the reader sees it, and a std::exception
 * from the reader ends here as a logged error and false.
 */
#include "app/prefs/JsonRecordStore.h"

#include "engine/core/PreferencesStore.h"

namespace velmora {

JsonRecordStore::JsonRecordStore(std::shared_ptr<ILogService> log) : log_(std::move(log)) {}

// The name "arm_full" becomes the key "record.arm_full", which keeps records apart from other
// preferences.
std::string JsonRecordStore::KeyFor(std::string_view name) { return std::string(kKeyPrefix) + std::string(name); }

void JsonRecordStore::SaveDocument(std::string_view name, const engine::json::OrderedJson& document) {
  engine::PlayerPrefs::SetString(KeyFor(name), engine::json::Dump(document));
  if (!engine::PlayerPrefs::Save()) log_->Error("The record \"" + std::string(name) + "\" could not be saved.");
}

bool JsonRecordStore::LoadDocument(std::string_view name, const Reader& read) {
  auto key = KeyFor(name);
  if (!engine::PlayerPrefs::HasKey(key)) return false;
  std::string text = engine::PlayerPrefs::GetString(key);
  std::string error;
  auto document = engine::json::TryParse(text, &error);
  if (!document) {
    log_->Error("The stored record \"" + std::string(name) + "\" is not valid JSON (" + error + "); it is ignored.");
    return false;
  }
  try {
    read(*document);
    return true;
  } catch (const std::exception& e) {
    log_->Error("The stored record \"" + std::string(name) + "\" cannot be read: " + e.what());
    return false;
  }
}

void JsonRecordStore::Delete(std::string_view name) {
  engine::PlayerPrefs::DeleteKey(KeyFor(name));
  if (!engine::PlayerPrefs::Save()) log_->Error("Deleting the record \"" + std::string(name) + "\" was not saved.");
}

void JsonRecordStore::SetPendingDocument(engine::json::OrderedJson document) { pending_ = std::move(document); }

bool JsonRecordStore::TakePendingDocument(const Reader& read) {
  if (!pending_) return false;
  engine::json::Json document = std::move(*pending_);
  // Emptied before the reader runs, so the record is used up even when the reader throws, and a
  // new pending record set by the reader is not wiped afterwards.
  pending_.reset();
  try {
    read(document);
    return true;
  } catch (const std::exception& e) {
    log_->Error(std::string("The pending record cannot be read: ") + e.what());
    return false;
  }
}

}  // namespace velmora

#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Json.h"

namespace velmora {

// Records kept as JSON by name in the engine's preferences (saved viewer
// states), and one record handed from one screen to the next in memory.
//
//   store->Save("arm_full", record);                  // any VELMORA_JSON_RECORD type
//   std::optional<HiddenStructureRecord> r = store->Load<HiddenStructureRecord>("arm_full");
//
// A stored text that is no JSON, or does not fit the record, is logged and
// read as none; it stays stored.
class IJsonRecordStore {
 public:
  using Reader = std::function<void(const engine::json::Json&)>;

  virtual ~IJsonRecordStore() = default;

  // Writes the document under the key prefix plus the name and saves the preferences.
  virtual void SaveDocument(std::string_view name, const engine::json::OrderedJson& document) = 0;
  // Hands the stored document to `read`; false when nothing usable is stored
  // (missing, malformed, or `read` threw).
  virtual bool LoadDocument(std::string_view name, const Reader& read) = 0;
  // Removes the record and saves the preferences.
  virtual void Delete(std::string_view name) = 0;
  // Keeps one document in memory, replacing an earlier one.
  virtual void SetPendingDocument(engine::json::OrderedJson document) = 0;
  // Hands the kept document to `read` and forgets it; false when none was kept.
  virtual bool TakePendingDocument(const Reader& read) = 0;

  template <class T>
  void Save(std::string_view name, const T& record) {
    SaveDocument(name, engine::json::ToJson(record));
  }

  template <class T>
  std::optional<T> Load(std::string_view name) {
    std::optional<T> record;
    LoadDocument(name, [&](const engine::json::Json& document) { record = engine::json::FromJson<T>(document); });
    return record;
  }

  template <class T>
  void SetPendingRecord(const T& record) {
    SetPendingDocument(engine::json::ToJson(record));
  }

  template <class T>
  std::optional<T> TakePendingRecord() {
    std::optional<T> record;
    TakePendingDocument([&](const engine::json::Json& document) { record = engine::json::FromJson<T>(document); });
    return record;
  }
};

}  // namespace velmora

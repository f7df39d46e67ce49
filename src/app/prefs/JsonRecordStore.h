/*
 * Declares the record store that backs IJsonRecordStore with the engine's preferences and one slot
 * in memory.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "app/prefs/IJsonRecordStore.h"
#include "engine/core/Container.h"

namespace velmora {

class JsonRecordStore : public IJsonRecordStore {
 public:
  // Part of every stored key: after a change, records saved under the old prefix are no longer
  // found.
  static constexpr std::string_view kKeyPrefix = "record.";

  using Deps = engine::Inject<ILogService>;
  explicit JsonRecordStore(std::shared_ptr<ILogService> log);

  void SaveDocument(std::string_view name, const engine::json::OrderedJson& document) override;
  bool LoadDocument(std::string_view name, const Reader& read) override;
  void Delete(std::string_view name) override;
  void SetPendingDocument(engine::json::OrderedJson document) override;
  bool TakePendingDocument(const Reader& read) override;

  static std::string KeyFor(std::string_view name);

 private:
  std::shared_ptr<ILogService> log_;
  // Empty while no record waits. It is never written to the preferences, so it is lost with this
  // object.
  std::optional<engine::json::OrderedJson> pending_;
};

}  // namespace velmora

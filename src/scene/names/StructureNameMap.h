#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "scene/names/IStructureNameMap.h"

namespace velmora {

// The name map, read once from a built-in JSON text:
//   { "Entries": [ { "Key": "Cervical vertebra C1_name_ru", "Address": "Atlas_name_ru" }, ... ] }
// Keys are compared exactly (letter case counts). An entry whose key or
// address is blank, or whose key equals its address, is skipped; a later
// entry of a key replaces an earlier one. A missing text gives an empty
// map; an unreadable one too, with an error in the log.
class StructureNameMap : public IStructureNameMap {
 public:
  static constexpr std::string_view kResourcePath = "scene/name_map";

  using Deps = engine::Inject<ILogService>;
  explicit StructureNameMap(std::shared_ptr<ILogService> log);
  // A map from a given document instead of the built-in one.
  StructureNameMap(std::string_view document, std::shared_ptr<ILogService> log);

  std::string Lookup(std::string_view key) const override;
  std::size_t Count() const { return entries_.size(); }

 private:
  void Read(std::string_view document);

  std::shared_ptr<ILogService> log_;
  std::unordered_map<std::string, std::string> entries_;
};

}  // namespace velmora

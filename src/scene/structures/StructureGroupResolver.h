#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

class IStructureGroupResolver {
 public:
  virtual ~IStructureGroupResolver() = default;
  // Names starting with "group:" stand for every structure of that group
  // ("group:muscle" gives the muscles of both sides, in catalogue order);
  // other names pass through.
  virtual std::vector<std::string> ExpandNames(const std::vector<std::string>& names) = 0;
};

class StructureGroupResolver : public IStructureGroupResolver {
 public:
  static constexpr std::string_view kGroupPrefix = "group:";

  using Deps = engine::Inject<StructureCatalog>;
  explicit StructureGroupResolver(std::shared_ptr<StructureCatalog> catalog) : catalog_(std::move(catalog)) {}

  std::vector<std::string> ExpandNames(const std::vector<std::string>& names) override;

 private:
  std::shared_ptr<StructureCatalog> catalog_;
};

}  // namespace velmora

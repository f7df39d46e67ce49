#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Material.h"

namespace velmora {

// The theme a material variant belongs to (the second part of its name).
enum class MaterialTheme { Light, Dark };

// Variant and tint materials by structure key and theme.
class IMaterialLibrary {
 public:
  virtual ~IMaterialLibrary() = default;
  // Theme codes: 1 and 2 are the dark theme, anything else the light one.
  virtual std::shared_ptr<engine::Material> FindVariant(std::string_view key, int themeCode) = 0;
  virtual std::shared_ptr<engine::Material> FindTint(std::string_view key, int themeCode) = 0;
};

// The built-in materials, from one resource list:
//   { "Materials": [ { "Name": "bone_Dark_variant", "Shader": "Standard", "Color": [0.8, 0.78, 0.7, 1] }, ... ] }
// A material's name is "<key>_<Light|Dark>_<role>"; a role holding "tint" marks a tint material.
struct MaterialListFile {
  static constexpr std::string_view kResourcePath = "scene/materials";
  static std::vector<std::shared_ptr<engine::Material>> LoadBuiltIn(ILogService* log);
  static std::vector<std::shared_ptr<engine::Material>> Parse(std::string_view text, ILogService* log);
};

// Indexes the materials by (key, theme, tint) when the component starts.
// This registry reports every name that does not follow the convention (too
// few parts, an unknown theme, a repeated triple: the first stays); parts
// beyond the third are ignored.
class ChildNameRegistry : public engine::MonoBehaviour, public IMaterialLibrary {
 public:
  using Interfaces = engine::Interfaces<IMaterialLibrary>;
  static constexpr std::string_view kTintWord = "tint";

  void Construct(std::shared_ptr<ILogService> log) { log_ = std::move(log); }
  using Deps = engine::Inject<ILogService>;

  void Start() override { BuildIndex(MaterialListFile::LoadBuiltIn(log_.get())); }
  void BuildIndex(const std::vector<std::shared_ptr<engine::Material>>& materials);

  std::shared_ptr<engine::Material> Get(std::string_view key, MaterialTheme theme, bool tint) const;
  std::shared_ptr<engine::Material> FindVariant(std::string_view key, int themeCode) override;
  std::shared_ptr<engine::Material> FindTint(std::string_view key, int themeCode) override;
  std::size_t Count() const { return index_.size(); }

 protected:
  // The quiet registry: names of exactly three parts, theme ignoring case,
  // nothing reported.
  bool quiet_ = false;

 private:
  std::shared_ptr<ILogService> log_;
  std::map<std::tuple<std::string, MaterialTheme, bool>, std::shared_ptr<engine::Material>> index_;
};

// The second registry of the same shape, for scenes that must not report.
class QuietChildNameRegistry : public ChildNameRegistry {
 public:
  QuietChildNameRegistry() { quiet_ = true; }
};

}  // namespace velmora

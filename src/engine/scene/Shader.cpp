/*
 * Holds two process-wide tables, each behind its own lock: shaders by name, and numbers for
 * property names. Constructing a Shader numbers its properties at once, so later lookups compare
 * integers instead of strings. The first use of the shader table fills it with the built-in
 * shaders, which takes the property table's lock in turn.
 */
#include "engine/scene/Shader.h"

#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// ids and names are inverses: a name's number is its index in names. Entries are added but never
// removed, so a number stays valid while the process runs.
struct PropertyNames {
  std::mutex lock;
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;  // stable references for IdToName
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

ShaderProperty ColorProperty(std::string name, Vector4 value = {1, 1, 1, 1}) {
  return {std::move(name), ShaderPropertyType::Color, value};
}
ShaderProperty FloatProperty(std::string name, float value) {
  return {std::move(name), ShaderPropertyType::Float, {value, 0, 0, 0}};
}
ShaderProperty TextureProperty(std::string name) { return {std::move(name), ShaderPropertyType::Texture, {}}; }

// Must not call Find or Register: it runs while the registry in Shaders() is still being
// constructed, and both would enter that construction again.
std::map<std::string, std::shared_ptr<Shader>, std::less<>> BuiltIns() {
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  auto add = [&](std::string name, std::vector<ShaderProperty> properties, int queue = RenderQueue::Geometry) {
    auto shader = std::make_shared<Shader>(name, std::move(properties), queue);
    shaders[std::move(name)] = std::move(shader);
  };
  add("Standard", {ColorProperty("_Color"), TextureProperty("_MainTex"), FloatProperty("_Cutoff", 0.5f),
                   FloatProperty("_Glossiness", 0.5f), FloatProperty("_Metallic", 0.0f), TextureProperty("_BumpMap"),
                   ColorProperty("_EmissionColor", {0, 0, 0, 1}), FloatProperty("_Mode", 0.0f),
                   FloatProperty("_SrcBlend", 1.0f), FloatProperty("_DstBlend", 0.0f), FloatProperty("_ZWrite", 1.0f),
                   FloatProperty("_Cull", 2.0f)});
  add("Unlit/Color", {ColorProperty("_Color")});
  add("Unlit/Texture", {TextureProperty("_MainTex")});
  add("Unlit/Transparent", {TextureProperty("_MainTex")}, RenderQueue::Transparent);
  add("Sprites/Default", {TextureProperty("_MainTex"), ColorProperty("_Color")}, RenderQueue::Transparent);
  add("Legacy Shaders/Transparent/Diffuse", {ColorProperty("_Color"), TextureProperty("_MainTex")},
      RenderQueue::Transparent);
  add("Hidden/Internal-Colored", {ColorProperty("_Color"), FloatProperty("_SrcBlend", 1.0f),
                                  FloatProperty("_DstBlend", 0.0f), FloatProperty("_Cull", 2.0f),
                                  FloatProperty("_ZWrite", 1.0f)});
  return shaders;
}

struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = BuiltIns();
};

Registry& Shaders() {
  static Registry registry;
  return registry;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : Object(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {
  // The loop reads the member because the parameter has been moved from. Each id lands at the same
  // index as its property, which FindProperty relies on.
  for (const auto& property : properties_) propertyIds_.push_back(PropertyToID(property.name));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& registry = Shaders();
  std::lock_guard guard(registry.lock);
  auto it = registry.shaders.find(name);
  return it == registry.shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string name, std::vector<ShaderProperty> properties, int renderQueue) {
  auto shader = std::make_shared<Shader>(name, std::move(properties), renderQueue);
  auto& registry = Shaders();
  std::lock_guard guard(registry.lock);
  // Replacing an entry drops only the table's pointer; whoever still holds the old shader keeps it
  // alive.
  registry.shaders[std::move(name)] = shader;
  return shader;
}

int Shader::PropertyToID(std::string_view name) {
  auto& names = Names();
  std::lock_guard guard(names.lock);
  std::string key(name);
  auto it = names.ids.find(key);
  if (it != names.ids.end()) return it->second;
  // The next free index becomes the number: in an empty table "_Color" gets 0, "_MainTex" gets 1,
  // and asking for "_Color" again returns 0.
  int id = static_cast<int>(names.names.size());
  names.names.push_back(key);
  names.ids.emplace(std::move(key), id);
  return id;
}

const std::string& Shader::IdToName(int id) {
  static const std::string unknown;
  auto& names = Names();
  std::lock_guard guard(names.lock);
  if (id < 0 || id >= static_cast<int>(names.names.size())) return unknown;
  // The reference is used after the lock is released. That works because push_back on a deque
  // leaves existing elements in place, which a vector would not.
  return names.names[static_cast<std::size_t>(id)];
}

const ShaderProperty* Shader::FindProperty(int id) const {
  // If a name was declared twice, the first entry wins. The returned pointer is valid as long as
  // the shader lives.
  for (std::size_t i = 0; i < propertyIds_.size(); ++i) {
    if (propertyIds_[i] == id) return &properties_[i];
  }
  return nullptr;
}

}  // namespace engine

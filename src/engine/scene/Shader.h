#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector4.h"

namespace engine {

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture, Int };

// One property a shader declares, with the value a new material starts with
// (colours and vectors in `defaultValue`, floats in its x; textures start
// empty).
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue;
};

// Render queue values of the engine.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A shader by name: there is no GPU here, so a shader is the list of
// properties it declares (what Material::HasProperty answers) and its render
// queue. The engine registers its built-in shaders; the application may
// register more. Built in:
//   "Standard"                 _Color, _MainTex, _Cutoff, _Glossiness, _Metallic,
//                              _BumpMap, _EmissionColor, _Mode, _SrcBlend,
//                              _DstBlend, _ZWrite, _Cull (keywords _ALPHATEST_ON,
//                              _ALPHABLEND_ON, _ALPHAPREMULTIPLY_ON)
//   "Unlit/Color"              _Color
//   "Unlit/Texture"            _MainTex
//   "Unlit/Transparent"        _MainTex                       (queue 3000)
//   "Sprites/Default"          _MainTex, _Color               (queue 3000)
//   "Legacy Shaders/Transparent/Diffuse"  _Color, _MainTex    (queue 3000)
//   "Hidden/Internal-Colored"  _Color, _SrcBlend, _DstBlend, _Cull, _ZWrite
class Shader : public Object {
 public:
  Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue = RenderQueue::Geometry);

  // The shader of that name, or null when the engine knows none.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Adds (or replaces) a shader by its name.
  static std::shared_ptr<Shader> Register(std::string name, std::vector<ShaderProperty> properties,
                                          int renderQueue = RenderQueue::Geometry);
  // A process-wide number for a property name (the same name always gives
  // the same number) and back.
  static int PropertyToID(std::string_view name);
  static const std::string& IdToName(int id);

  const std::vector<ShaderProperty>& Properties() const { return properties_; }
  const ShaderProperty* FindProperty(int id) const;
  bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
  int RenderQueueValue() const { return renderQueue_; }

 private:
  std::vector<ShaderProperty> properties_;
  std::vector<int> propertyIds_;
  int renderQueue_;
};

}  // namespace engine

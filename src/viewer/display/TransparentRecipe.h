#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/scene/Material.h"

namespace velmora {

// The standard shader's transparent set-up: the rendering mode, blend
// factors, depth writes, keywords and queue of a see-through surface.
namespace TransparentRecipe {

inline constexpr std::string_view kShaderName = "Standard";
inline constexpr std::string_view kModeProperty = "_Mode";
inline constexpr std::string_view kSourceBlendProperty = "_SrcBlend";
inline constexpr std::string_view kDestinationBlendProperty = "_DstBlend";
inline constexpr std::string_view kDepthWriteProperty = "_ZWrite";
inline constexpr std::string_view kAlphaTestKeyword = "_ALPHATEST_ON";
inline constexpr std::string_view kAlphaBlendKeyword = "_ALPHABLEND_ON";
inline constexpr std::string_view kPremultipliedAlphaKeyword = "_ALPHAPREMULTIPLY_ON";

// A new material of the standard shader, drawn transparent in `colour`
// (its alpha is the opacity). Null when the shader is not registered.
std::shared_ptr<engine::Material> Create(engine::Color colour, std::string name = {});
// Sets the transparent rendering mode on a material of the standard shader.
void Apply(engine::Material& material);

}  // namespace TransparentRecipe

}  // namespace velmora

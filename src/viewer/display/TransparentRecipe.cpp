/*
 * Builds a see-through material on the standard shader: Create finds the shader and sets the
 * colour, then Apply sets the blending state, which can also be used on an existing material.
 */
#include "viewer/display/TransparentRecipe.h"

namespace velmora::TransparentRecipe {

namespace {
// The standard shader's values: rendering mode 3 is transparent; blend
// factor 5 is source alpha, 10 one minus source alpha.
constexpr int kTransparentMode = 3;
constexpr int kBlendSourceAlpha = 5;
constexpr int kBlendOneMinusSourceAlpha = 10;
}  // namespace

std::shared_ptr<engine::Material> Create(engine::Color colour, std::string name) {
  auto shader = engine::Shader::Find(kShaderName);
  // Callers must handle null; TransparentDisplayMode then leaves the materials alone.
  if (!shader) return nullptr;
  auto material = std::make_shared<engine::Material>(shader, std::move(name));
  material->SetMainColor(colour);
  Apply(*material);
  return material;
}

void Apply(engine::Material& material) {
  material.SetFloat(kModeProperty, static_cast<float>(kTransparentMode));
  // With these factors a colour of alpha 0.25 contributes a quarter and what is already drawn
  // three quarters.
  material.SetInt(kSourceBlendProperty, kBlendSourceAlpha);
  material.SetInt(kDestinationBlendProperty, kBlendOneMinusSourceAlpha);
  // Without depth writes, a ghosted surface does not block what is drawn behind it later.
  material.SetInt(kDepthWriteProperty, 0);
  // The three keywords select alternative alpha modes, so exactly one is left on.
  material.DisableKeyword(kAlphaTestKeyword);
  material.EnableKeyword(kAlphaBlendKeyword);
  material.DisableKeyword(kPremultipliedAlphaKeyword);
  material.SetRenderQueue(engine::RenderQueue::Transparent);
}

}  // namespace velmora::TransparentRecipe

/*
 * Turns a material and an optional property block into the plain drawing settings of MaterialLook.
 * Resolve reads numbers, colours and textures through Properties, so a block can override them,
 * while the shader name, the queue and the keywords come from the material alone. Transparency is
 * settled first, because the blend factors and the default for depth writes depend on it.
 */
#include "engine/desktop/MaterialLook.h"

#include <string_view>

#include "engine/scene/Material.h"
#include "engine/scene/MaterialPropertyBlock.h"
#include "engine/scene/Shader.h"

namespace engine {

namespace {

bool IsUnlitShader(std::string_view name) {
  return name.starts_with("Unlit/") || name.starts_with("Sprites/") || name.starts_with("UI/") ||
         name == "Hidden/Internal-Colored";
}

// Truncates the stored float to a factor number: 5.0 gives SrcAlpha, while 11.0 is past the last
// factor and gives the fallback.
BlendFactor FactorOf(float value, BlendFactor fallback) {
  int number = static_cast<int>(value);
  if (number < 0 || number > static_cast<int>(BlendFactor::OneMinusSrcAlpha)) return fallback;
  return static_cast<BlendFactor>(number);
}

// Reads a property through the block first, then the material (when its
// shader declares the property).
class Properties {
 public:
  Properties(const Material& material, const MaterialPropertyBlock* block) : material_(material), block_(block) {}

  bool Declares(std::string_view name) const { return material_.HasProperty(name); }

  std::optional<Color> ColorOf(std::string_view name) const {
    int id = Shader::PropertyToID(name);
    if (block_) {
      if (auto value = block_->Values().FindColor(id)) return value;
    }
    if (material_.HasProperty(id)) return material_.GetColor(id);
    return std::nullopt;
  }
  std::optional<float> FloatOf(std::string_view name) const {
    int id = Shader::PropertyToID(name);
    if (block_) {
      if (auto value = block_->Values().FindFloat(id)) return value;
    }
    if (material_.HasProperty(id)) return material_.GetFloat(id);
    return std::nullopt;
  }
  std::shared_ptr<Texture2D> TextureOf(std::string_view name) const {
    int id = Shader::PropertyToID(name);
    // Presence in the block decides, whatever FindTexture then returns; the material is asked only
    // when the block has no such entry.
    if (block_ && block_->Values().HasTexture(id)) return block_->Values().FindTexture(id);
    if (material_.HasProperty(id)) return material_.GetTexture(id);
    return nullptr;
  }

 private:
  const Material& material_;
  const MaterialPropertyBlock* block_;
};

}  // namespace

MaterialLook MaterialLook::Resolve(const Material& material, const MaterialPropertyBlock* block) {
  // An empty block overrides nothing, so dropping it spares a lookup per property.
  if (block && block->IsEmpty()) block = nullptr;
  Properties properties(material, block);
  MaterialLook look;
  look.color = properties.ColorOf(Material::MainColorProperty).value_or(Color::White());
  look.texture = properties.TextureOf(Material::MainTextureProperty);
  if (auto emission = properties.ColorOf("_EmissionColor")) look.emission = {emission->r, emission->g, emission->b, 0};
  look.lit = !IsUnlitShader(material.GetShader()->GetName());
  look.queue = material.GetRenderQueue();

  bool premultiplied = material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  float mode = properties.FloatOf("_Mode").value_or(0.0f);
  look.transparent = look.queue >= RenderQueue::Transparent || material.IsKeywordEnabled("_ALPHABLEND_ON") ||
                     premultiplied || mode >= 2.0f;

  look.source = FactorOf(properties.FloatOf("_SrcBlend").value_or(1.0f), BlendFactor::One);
  look.destination = FactorOf(properties.FloatOf("_DstBlend").value_or(0.0f), BlendFactor::Zero);
  bool replaces = look.source == BlendFactor::One && look.destination == BlendFactor::Zero;
  // One / Zero would overwrite what lies behind. A material in queue 3000 with no factors set
  // therefore becomes SrcAlpha / OneMinusSrcAlpha, blended and without depth writes. Factors set
  // to something else are kept, and they turn blending on for opaque materials too.
  if (look.transparent && replaces) {
    look.source = premultiplied ? BlendFactor::One : BlendFactor::SrcAlpha;
    look.destination = BlendFactor::OneMinusSrcAlpha;
    replaces = false;
  }
  look.blend = !replaces;

  if (auto zwrite = properties.FloatOf("_ZWrite")) {
    look.depthWrite = *zwrite != 0.0f;
  } else {
    look.depthWrite = !look.transparent;
  }
  if (auto cull = properties.FloatOf("_Cull")) {
    int value = static_cast<int>(*cull);
    // Any number other than 0 and 1 culls back faces, as does a missing property.
    look.cull = value == 0 ? CullFace::Off : value == 1 ? CullFace::Front : CullFace::Back;
  }
  look.alphaTest = material.IsKeywordEnabled("_ALPHATEST_ON");
  look.cutoff = properties.FloatOf("_Cutoff").value_or(0.5f);
  return look;
}

}  // namespace engine

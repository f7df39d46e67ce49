// How material slots are drawn: colours, blending, depth and culling.
#include <gtest/gtest.h>

#include "engine/desktop/MaterialLook.h"
#include "engine/scene/Material.h"
#include "engine/scene/MaterialPropertyBlock.h"

namespace {

using engine::BlendFactor;
using engine::Color;
using engine::CullFace;
using engine::Material;
using engine::MaterialLook;

// Builds materials from named shaders, changes their queue, keywords and properties, and checks
// the drawing state that MaterialLook::Resolve derives from them. Resolve takes the material and
// an optional property block and returns a plain result, so no window or frame is needed. The
// first test runs a table of recipes for blending and depth writes; the others cover property
// blocks, missing properties, alpha test and culling.
std::shared_ptr<Material> Make(const char* shader) { return std::make_shared<Material>(engine::Shader::Find(shader)); }

TEST(MaterialLookTest, QueuesKeywordsAndModesDecideTransparency) {
  struct Case {
    const char* name;
    const char* shader;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*setUp)(Material&);
    bool transparent;
    BlendFactor source, destination;
    bool depthWrite;
  };
  // Rows differ in few settings to show which one decides. The alpha-blend keyword makes Standard
  // transparent but leaves depth writes on, while the transparent queue on Unlit/Color turns them
  // off.
  const Case cases[] = {
      {"opaque standard", "Standard", [](Material&) {}, false, BlendFactor::One, BlendFactor::Zero, true},
      {"transparent queue", "Unlit/Color", [](Material& m) { m.SetRenderQueue(3000); }, true, BlendFactor::SrcAlpha,
       BlendFactor::OneMinusSrcAlpha, false},
      {"alpha-blend keyword", "Standard", [](Material& m) { m.EnableKeyword("_ALPHABLEND_ON"); }, true,
       BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, true},
      {"premultiplied", "Legacy Shaders/Transparent/Diffuse",
       [](Material& m) { m.EnableKeyword("_ALPHAPREMULTIPLY_ON"); }, true, BlendFactor::One,
       BlendFactor::OneMinusSrcAlpha, false},
      {"transparent mode", "Standard", [](Material& m) { m.SetFloat("_Mode", 3.0f); }, true, BlendFactor::SrcAlpha,
       BlendFactor::OneMinusSrcAlpha, true},
      {"ghost recipe", "Standard",
       [](Material& m) {
         m.SetFloat("_Mode", 3.0f);
         m.SetInt("_SrcBlend", 5);
         m.SetInt("_DstBlend", 10);
         // This is what turns depth writes off: the "transparent mode" row has the same _Mode
         // without it and still writes depth.
         m.SetInt("_ZWrite", 0);
         m.EnableKeyword("_ALPHABLEND_ON");
         m.SetRenderQueue(3000);
       },
       true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false},
      {"additive opaque queue", "Hidden/Internal-Colored",
       [](Material& m) {
         // Explicit factors blend without making the material transparent, so it is not sorted
         // back to front.
         m.SetInt("_SrcBlend", 1);
         m.SetInt("_DstBlend", 1);
       },
       false, BlendFactor::One, BlendFactor::One, true},
      {"transparent shader default", "Sprites/Default", [](Material&) {}, true, BlendFactor::SrcAlpha,
       BlendFactor::OneMinusSrcAlpha, false},
  };
  for (const auto& c : cases) {
    auto material = Make(c.shader);
    c.setUp(*material);
    auto look = MaterialLook::Resolve(*material, nullptr);
    EXPECT_EQ(look.transparent, c.transparent) << c.name;
    EXPECT_EQ(look.SortsBackToFront(), c.transparent) << c.name;
    // Blending is expected for a transparent look or for factors other than One and Zero. The
    // additive row is opaque with One and One, so it still blends.
    EXPECT_EQ(look.blend, c.transparent || c.source != BlendFactor::One || c.destination != BlendFactor::Zero)
        << c.name;
    EXPECT_EQ(look.source, c.source) << c.name;
    EXPECT_EQ(look.destination, c.destination) << c.name;
    EXPECT_EQ(look.depthWrite, c.depthWrite) << c.name;
  }
}

TEST(MaterialLookTest, PropertyBlockValuesWinAndUndeclaredPropertiesAreIgnored) {
  auto material = Make("Standard");
  material->SetMainColor({0.2f, 0.3f, 0.4f, 1});
  material->SetColor("_EmissionColor", {0, 0.5f, 0, 1});
  auto look = MaterialLook::Resolve(*material, nullptr);
  EXPECT_EQ(look.color, Color(0.2f, 0.3f, 0.4f, 1));
  // The emission comes back with alpha 0 although 1 was stored.
  EXPECT_EQ(look.emission, Color(0, 0.5f, 0, 0));
  EXPECT_TRUE(look.lit);

  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", {1, 0, 0, 0.5f});
  block.SetFloat("_Cull", 0.0f);
  // The block is passed for this call only; the material keeps its own colour and the block's
  // wins.
  look = MaterialLook::Resolve(*material, &block);
  EXPECT_EQ(look.color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(look.cull, CullFace::Off);
  EXPECT_EQ(look.emission, Color(0, 0.5f, 0, 0)) << "what the block leaves alone comes from the material";

  // A shader without a main colour draws white, whatever value is stored.
  auto texture = Make("Unlit/Texture");
  texture->SetMainColor(Color::Red());
  look = MaterialLook::Resolve(*texture, nullptr);
  EXPECT_EQ(look.color, Color::White());
  EXPECT_FALSE(look.lit);
  EXPECT_EQ(look.cull, CullFace::Back);
}

TEST(MaterialLookTest, AlphaTestAndCulling) {
  auto material = Make("Standard");
  material->EnableKeyword("_ALPHATEST_ON");
  material->SetFloat("_Cutoff", 0.3f);
  material->SetFloat("_Cull", 1.0f);
  material->SetRenderQueue(2450);
  auto look = MaterialLook::Resolve(*material, nullptr);
  EXPECT_TRUE(look.alphaTest);
  EXPECT_FLOAT_EQ(look.cutoff, 0.3f);
  EXPECT_EQ(look.cull, CullFace::Front);
  // Alpha-tested surfaces at queue 2450 count as opaque for sorting, unlike the rows above at
  // 3000.
  EXPECT_FALSE(look.SortsBackToFront());
  EXPECT_EQ(look.queue, 2450);
}

}  // namespace

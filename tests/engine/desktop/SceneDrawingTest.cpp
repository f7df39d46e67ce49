// What the renderer shows for materials, property blocks, queues, extra
// material slots, lines, sprites, cameras and changed meshes. The camera is
// orthographic so that a world point maps to a known pixel: 40 pixels a unit.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteRenderer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vector3;

constexpr Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

class SceneDrawingTest : public velmora::testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_ = AddCamera("Main Camera", 0.0f);
  }

  // A camera at z = -10 looking along +Z, 10 units high.
  static std::shared_ptr<engine::Camera> AddCamera(const std::string& name, float depth) {
    auto object = GameObject::Create(name);
    object->transform().SetPosition({0, 0, -10});
    auto camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kBackground);
    camera->SetDepth(depth);
    return camera;
  }

  static std::shared_ptr<Material> Unlit(Color color, bool transparent = false) {
    auto material = std::make_shared<Material>(engine::Shader::Find("Unlit/Color"));
    material->SetMainColor(color);
    if (transparent) material->SetRenderQueue(engine::RenderQueue::Transparent);
    return material;
  }

  // A quad facing the camera, `size` units wide, centred at (x, y, z).
  static std::shared_ptr<GameObject> Quad(std::vector<std::shared_ptr<Material>> materials, Vector3 at,
                                          float size = 4.0f) {
    auto quad = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Quad);
    quad->transform().SetPosition(at);
    quad->transform().SetLocalScale({size, size, 1});
    quad->GetComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
    return quad;
  }

  // The frame's colour at a world point of the z = 0 plane.
  Color At(float x, float y) {
    auto frame = Frame();
    if (!frame) return Color::Clear();
    return frame->GetPixel(static_cast<int>(kWidth / 2 + x * 40.0f), static_cast<int>(kHeight / 2 + y * 40.0f));
  }

  std::shared_ptr<engine::Camera> camera_;
};

::testing::AssertionResult Shows(Color actual, Color expected, int tolerance = 2) {
  if (velmora::testing::ColoursNear(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shows (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") instead of (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

TEST_F(SceneDrawingTest, MaterialColoursPropertyBlocksAndTheQueues) {
  // Left: a plain material; a property block's colour wins over it.
  Quad({Unlit(Color::Red())}, {-5, 0, 0}, 2);
  auto blocked = Quad({Unlit(Color::Red())}, {-5, 3, 0}, 2);
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", Color::Green());
  blocked->GetComponent<engine::MeshRenderer>()->SetPropertyBlock(block);
  // Middle: a half-transparent red in front of an opaque white quad, made
  // first so that only the queues put it after the opaque one.
  Quad({Unlit({1, 0, 0, 0.5f}, true)}, {0, 0, 0}, 2);
  Quad({Unlit(Color::White())}, {0, 0, 2}, 3);
  // Right: two transparent quads, the nearer one made first; far to near
  // gives blue under red.
  Quad({Unlit({1, 0, 0, 0.5f}, true)}, {5, 0, 0}, 2);
  Quad({Unlit({0, 0, 1, 0.5f}, true)}, {5, 0, 2}, 3);
  // Top middle: a material slot past the last sub-mesh draws that sub-mesh
  // again (a highlight added on top).
  Quad({Unlit(Color::Red()), Unlit({1, 1, 1, 0.5f}, true)}, {0, 3.5f, 0}, 2);
  Frames(1);

  EXPECT_TRUE(Shows(At(-5, 0), Color::Red()));
  EXPECT_TRUE(Shows(At(-5, 3), Color::Green()));
  EXPECT_TRUE(Shows(At(0, 0), {1, 0.5f, 0.5f}));
  EXPECT_TRUE(Shows(At(0, 1.25f), Color::White())) << "the white quad shows round the red one";
  EXPECT_TRUE(Shows(At(5, 0), {0.5f, 0, 0.25f}));
  EXPECT_TRUE(Shows(At(0, 3.5f), {1, 0.5f, 0.5f}));
  EXPECT_TRUE(Shows(At(-7.5f, -4.5f), kBackground));
  EXPECT_EQ(FrontEnd().GetSceneRenderer().LastStats().cameras, 1);
}

TEST_F(SceneDrawingTest, LitMaterialsTheGhostRecipeAndEmission) {
  // The transparent display mode's own recipe on the lit shader, at an
  // opacity of 0.3, over an opaque red quad.
  auto ghost = std::make_shared<Material>(engine::Shader::Find("Standard"));
  ghost->SetMainColor({1, 1, 1, 0.3f});
  ghost->SetFloat("_Mode", 3.0f);
  ghost->SetInt("_SrcBlend", 5);
  ghost->SetInt("_DstBlend", 10);
  ghost->SetInt("_ZWrite", 0);
  ghost->DisableKeyword("_ALPHATEST_ON");
  ghost->EnableKeyword("_ALPHABLEND_ON");
  ghost->DisableKeyword("_ALPHAPREMULTIPLY_ON");
  ghost->SetRenderQueue(3000);
  Quad({ghost}, {-4, 0, 0}, 2);
  Quad({Unlit(Color::Red())}, {-4, 0, 2}, 3);
  // A black lit surface that glows green.
  auto glowing = std::make_shared<Material>(engine::Shader::Find("Standard"));
  glowing->SetMainColor(Color::Black());
  glowing->SetColor("_EmissionColor", Color::Green());
  Quad({glowing}, {4, 0, 0}, 2);
  // A lit white surface facing the camera is lit, neither black nor flat white.
  auto lit = std::make_shared<Material>(engine::Shader::Find("Standard"));
  Quad({lit}, {0, 3, 0}, 2);
  Frames(1);

  Color seen = At(-4, 0);
  EXPECT_GT(seen.r, 0.95f);
  EXPECT_GT(seen.g, 0.1f) << "the ghost adds its own light colour";
  EXPECT_LT(seen.g, 0.6f) << "the ghost is mostly see-through";
  EXPECT_TRUE(Shows(At(-4, 1.25f), Color::Red()));
  Color glow = At(4, 0);
  EXPECT_GT(glow.g, 0.95f);
  EXPECT_LT(glow.r, 0.3f);
  Color shaded = At(0, 3);
  EXPECT_GT(shaded.r, 0.3f);
  EXPECT_LT(shaded.r, 0.99f);
}

TEST_F(SceneDrawingTest, LinesAndSprites) {
  auto lineObject = GameObject::Create("Line");
  auto line = lineObject->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-6, -3, 0}, {6, -3, 0}});
  line->SetStartWidth(0.5f);
  line->SetEndWidth(0.5f);
  line->SetStartColor(Color::Yellow());
  line->SetEndColor(Color::Yellow());

  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, x < 2 ? Color(0, 1, 1, 1) : Color(1, 0, 1, 1));
  }
  auto spriteObject = GameObject::Create("Sprite");
  spriteObject->transform().SetPosition({4, 2, 0});
  auto sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
  texture->SetFilter(engine::FilterMode::Point);
  sprite->SetSprite(engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1.0f));
  Frames(1);

  EXPECT_TRUE(Shows(At(0, -3), Color::Yellow()));
  EXPECT_TRUE(Shows(At(0, -2.5f), kBackground)) << "the line is half a unit wide";
  EXPECT_TRUE(Shows(At(3, 2), {0, 1, 1}));
  EXPECT_TRUE(Shows(At(5, 2), {1, 0, 1}));

  // A flipped sprite shows its right half on the left.
  sprite->SetFlipX(true);
  Frames(1);
  EXPECT_TRUE(Shows(At(3, 2), {1, 0, 1}));
}

TEST_F(SceneDrawingTest, CamerasByDepthWithViewportsClearFlagsAndLayers) {
  Quad({Unlit(Color::Red())}, {-5, 0, 0}, 2);
  auto hidden = Quad({Unlit(Color::Green())}, {-5, 3, 0}, 2);
  hidden->SetLayer(5);
  camera_->SetCullingMask(~(1 << 5));
  // A camera drawn later into the right half over a blue clear colour,
  // seeing only layer 5.
  auto right = AddCamera("Right", 1.0f);
  right->SetRect({0.5f, 0, 0.5f, 1});
  right->SetBackgroundColor(Color::Blue());
  right->SetCullingMask(1 << 5);
  // A camera made first but of lower depth clears everything to white; the
  // main camera paints over it.
  auto under = AddCamera("Under", -1.0f);
  under->SetBackgroundColor(Color::White());
  Frames(1);

  EXPECT_TRUE(Shows(At(-5, 0), Color::Red()));
  EXPECT_TRUE(Shows(At(-5, 3), kBackground)) << "the main camera does not see layer 5";
  EXPECT_TRUE(Shows(At(-7, -4), kBackground));
  EXPECT_TRUE(Shows(At(7, -4), Color::Blue()));
  EXPECT_EQ(FrontEnd().GetSceneRenderer().LastStats().cameras, 3);

  // A depth-only camera keeps what lies under it; a disabled one draws nothing.
  right->SetClearFlags(engine::CameraClearFlags::Depth);
  hidden->transform().SetPosition({0, 0, 0});  // the middle of the right camera's view
  under->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(Shows(At(7, -4), kBackground));
  EXPECT_TRUE(Shows(At(4, 0), Color::Green()));
  EXPECT_EQ(FrontEnd().GetSceneRenderer().LastStats().cameras, 2);
}

// A camera framed beside a side panel: what its viewport leaves out shows its
// background, not black.
TEST_F(SceneDrawingTest, TheFrameOutsideTheOnlyCamerasViewportShowsItsBackground) {
  camera_->SetRect({0.4f, 0, 0.6f, 1});
  Frames(1);
  EXPECT_TRUE(Shows(At(-7, 0), kBackground));
  camera_->SetClearFlags(engine::CameraClearFlags::Depth);
  Frames(1);
  EXPECT_TRUE(Shows(At(-7, 0), Color::Black())) << "a camera that clears no colour leaves black";
}

TEST_F(SceneDrawingTest, AMeshIsUploadedOnceAndAgainOnlyWhenItChanges) {
  auto mesh = std::make_shared<engine::Mesh>("Triangle pair");
  mesh->SetVertices({{-6, -1, 0}, {-6, 1, 0}, {-4, 1, 0}, {-4, -1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  auto object = GameObject::Create("Custom");
  object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Unlit(Color::Red()));
  Frames(3);
  auto uploads = FrontEnd().GetSceneRenderer().Meshes().Uploads();
  EXPECT_TRUE(Shows(At(-5, 0), Color::Red()));
  Frames(3);
  EXPECT_EQ(FrontEnd().GetSceneRenderer().Meshes().Uploads(), uploads);

  mesh->SetVertices({{4, -1, 0}, {4, 1, 0}, {6, 1, 0}, {6, -1, 0}});
  Frames(1);
  EXPECT_EQ(FrontEnd().GetSceneRenderer().Meshes().Uploads(), uploads + 1);
  EXPECT_TRUE(Shows(At(-5, 0), kBackground));
  EXPECT_TRUE(Shows(At(5, 0), Color::Red()));

  // A destroyed mesh's buffers are let go.
  auto count = FrontEnd().GetSceneRenderer().Meshes().Count();
  engine::Object::DestroyImmediate(mesh);
  Frames(1);
  EXPECT_EQ(FrontEnd().GetSceneRenderer().Meshes().Count(), count - 1);
}

}  // namespace

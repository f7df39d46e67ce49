/*
 * Pins down how renderers, materials and meshes share or copy state. The material tests work on
 * values read back through names and ids. The renderer tests compare pointers, because a shared
 * asset and an equal copy of it differ only in identity. World bounds are checked against boxes
 * worked out by hand for meshes, lines and sprites, and the last test checks which of these assets
 * a cloned object still shares with its source.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "engine/scene/SphereCollider.h"
#include "engine/scene/SpriteRenderer.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;
using engine::Shader;
using engine::Vector3;
using velmora::testing::ExpectBounds;

class RendererTest : public velmora::testing::EngineTest {};

// An unknown shader name makes Shader::Find return null, and the Material constructor throws on a
// null shader, so a misspelt name here ends the calling test with an exception.
std::shared_ptr<Material> NewMaterial(const char* name, const char* shader = "Standard") {
  return std::make_shared<Material>(Shader::Find(shader), name);
}

TEST_F(RendererTest, MaterialPropertiesFollowTheShader) {
  EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
  EXPECT_THROW(Material(nullptr), std::invalid_argument);

  auto standard = NewMaterial("skin");
  EXPECT_TRUE(standard->HasProperty("_Color"));
  EXPECT_FALSE(standard->HasProperty("_BaseColor"));
  EXPECT_EQ(standard->GetMainColor(), Color::White());  // the shader's default
  EXPECT_EQ(standard->GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(standard->GetRenderQueue(), engine::RenderQueue::Geometry);
  // Values of undeclared properties are kept, but HasProperty stays false.
  standard->SetColor("_BaseColor", Color::Red());
  EXPECT_EQ(standard->GetColor("_BaseColor"), Color::Red());
  EXPECT_FALSE(standard->HasProperty("_BaseColor"));
  // The id made from a name reaches the same stored value as the name itself, even though the
  // shader doesn't declare this property.
  EXPECT_EQ(standard->GetColor(Shader::PropertyToID("_BaseColor")), Color::Red());

  EXPECT_EQ(NewMaterial("line", "Unlit/Color")->HasProperty("_MainTex"), false);
  EXPECT_EQ(NewMaterial("sprite", "Sprites/Default")->GetRenderQueue(), engine::RenderQueue::Transparent);

  standard->SetMainColor({0.2f, 0.4f, 0.6f, 0.5f});
  standard->SetFloat("_Mode", 3.0f);
  standard->SetRenderQueue(3000);
  // Enabling twice must leave a single entry, and disabling a keyword that was not enabled must
  // change nothing, so the list below holds exactly one string.
  standard->EnableKeyword("_ALPHABLEND_ON");
  standard->EnableKeyword("_ALPHABLEND_ON");
  standard->DisableKeyword("_ALPHATEST_ON");
  EXPECT_EQ(standard->ShaderKeywords(), std::vector<std::string>{"_ALPHABLEND_ON"});

  // A copy takes everything and is independent afterwards.
  auto copy = std::make_shared<Material>(*standard);
  EXPECT_EQ(copy->GetName(), "skin");
  // The shader is the one thing the copy shares by pointer; the colour, float, queue and keywords
  // are its own, which the edits to the copy below prove.
  EXPECT_EQ(copy->GetShader(), standard->GetShader());
  EXPECT_EQ(copy->GetMainColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(copy->GetFloat("_Mode"), 3.0f);
  EXPECT_EQ(copy->GetRenderQueue(), 3000);
  EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHABLEND_ON"));
  copy->SetMainColor(Color::Black());
  copy->DisableKeyword("_ALPHABLEND_ON");
  EXPECT_EQ(standard->GetMainColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_TRUE(standard->IsKeywordEnabled("_ALPHABLEND_ON"));
  // A queue of -1 drops the override of 3000, and the material reports its shader's queue again.
  copy->SetRenderQueue(-1);
  EXPECT_EQ(copy->GetRenderQueue(), engine::RenderQueue::Geometry);
}

TEST_F(RendererTest, SharedMaterialsSwapByIdentityAndInstancesAreMadeOnce) {
  auto object = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  auto renderer = object->GetComponent<MeshRenderer>();
  auto a = NewMaterial("a"), b = NewMaterial("b"), ghost = NewMaterial("ghost");
  renderer->SetSharedMaterials({a, b});
  // The list has to be saved before the swap. Putting it back must restore the very same material
  // objects, so the check below compares pointers and order, not equal contents.
  auto saved = renderer->GetSharedMaterials();
  renderer->SetSharedMaterials({ghost, ghost});
  EXPECT_EQ(renderer->GetSharedMaterial(), ghost);
  renderer->SetSharedMaterials(saved);
  EXPECT_EQ(renderer->GetSharedMaterials(), (std::vector<std::shared_ptr<Material>>{a, b}));

  // Instances: copies named "<name> (Instance)", made on first access only.
  auto instances = renderer->GetMaterials();
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_NE(instances[0], a);
  EXPECT_EQ(instances[0]->GetName(), "a (Instance)");
  // Making instances also replaces the renderer's shared list with them. That is why a second
  // GetMaterials call finds the instances already there and returns the same pointers instead of
  // copying the copies.
  EXPECT_EQ(renderer->GetSharedMaterials(), instances);
  EXPECT_EQ(renderer->GetMaterials(), instances);
  // Colouring the second instance must leave b at the shader's default white, which shows that the
  // instance does not write through to its source.
  instances[1]->SetMainColor(Color::Red());
  EXPECT_EQ(b->GetMainColor(), Color::White());
  // Another renderer sharing `a` keeps the original.
  auto other = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube)->GetComponent<MeshRenderer>();
  other->SetSharedMaterial(a);
  EXPECT_EQ(other->GetSharedMaterial(), a);
  // Setting the first slot of an empty renderer makes one slot.
  auto bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->GetSharedMaterial(), nullptr);
  // With no slots there is nothing to copy, so asking for an instance gives null and makes no
  // material.
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  bare->SetSharedMaterial(a);
  EXPECT_EQ(bare->MaterialCount(), 1);
}

TEST_F(RendererTest, PropertyBlocksAreCopiedInAndOut) {
  auto renderer = GameObject::Create("r")->AddComponent<MeshRenderer>();
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_FALSE(renderer->HasPropertyBlock());
  block.SetColor("_Color", Color::Green());
  block.SetFloat("_Alpha", 0.25f);
  renderer->SetPropertyBlock(block);
  block.SetColor("_Color", Color::Blue());  // the renderer holds its own copy
  MaterialPropertyBlock read;
  renderer->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::Green());
  EXPECT_EQ(read.GetFloat("_Alpha"), 0.25f);
  EXPECT_TRUE(read.HasColor("_Color"));
  EXPECT_FALSE(read.HasColor("_Other"));
  // A colour that was not set reads as clear, the same as one set to clear, so HasColor is the way
  // to tell the two apart.
  EXPECT_EQ(read.GetColor("_Other"), Color::Clear());
  // Setting an empty block removes the renderer's block altogether; HasPropertyBlock must not
  // report an empty one as present.
  renderer->SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_FALSE(renderer->HasPropertyBlock());
}

TEST_F(RendererTest, WorldBoundsFollowTheMeshAndTransform) {
  auto parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  // Passing false keeps the cube's local scale of 1, so the parent's scale of 2 doubles its world
  // size. Keeping the world size instead would leave the cube 1 unit wide and break the bounds
  // below.
  cube->transform().SetParent(&parent->transform(), false);
  cube->transform().SetLocalPosition({0, 1, 0});
  cube->transform().SetLocalRotation(engine::Quaternion::Euler(0, 45, 0));
  auto renderer = cube->GetComponent<MeshRenderer>();
  float half = std::sqrt(2.0f);  // a unit square turned 45 degrees, doubled
  // The local offset of 1 is scaled to 2, so the centre is (10, 2, 0). The cube is 2 units high,
  // which gives y from 1 to 3. Turned 45 degrees about y, its half-width of 1 reaches 1 * sqrt(2),
  // about 1.414, in both x and z.
  ExpectBounds(renderer->GetBounds(), {10 - half, 1, -half}, {10 + half, 3, half});

  auto empty = GameObject::Create("empty");
  empty->transform().SetPosition({1, 2, 3});
  // Without a mesh the bounds shrink to a single point at the object's position.
  ExpectBounds(empty->AddComponent<MeshRenderer>()->GetBounds(), {1, 2, 3}, {1, 2, 3});

  auto lineObject = GameObject::Create("line");
  lineObject->transform().SetPosition({0, 0, 5});
  auto line = lineObject->AddComponent<engine::LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 1}});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.1f);
  // Points are in world space by default, so the object's z of 5 plays no part. The box of the
  // points is padded on every axis by half the larger width, 0.2 / 2 = 0.1, so z runs from -0.1 to
  // 1 + 0.1.
  ExpectBounds(line->GetBounds(), {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 1.1f});
  line->SetUseWorldSpace(false);
  // In local space the same box is moved by the object's position: z from 5 - 0.1 to 6 + 0.1.
  ExpectBounds(line->GetBounds(), {-0.1f, -0.1f, 4.9f}, {0.1f, 0.1f, 6.1f});
  // Growing the count from 2 to 3 adds a point at zero, while writing to an index past the end
  // must not grow the line.
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(2), Vector3::Zero());
  line->SetPosition(7, {1, 1, 1});  // ignored
  EXPECT_EQ(line->PositionCount(), 3);

  auto texture = std::make_shared<engine::Texture2D>(64, 32);
  auto sprite = engine::Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 32);
  auto spriteRenderer = GameObject::Create("dot")->AddComponent<engine::SpriteRenderer>();
  spriteRenderer->SetSprite(sprite);
  // At 32 pixels per unit the 64 x 32 rectangle is 2 x 1 units, and the centred pivot puts half of
  // it on each side. The pivot is given as a fraction but read back in pixels: 0.5 * 64 = 32.
  ExpectBounds(spriteRenderer->GetBounds(), {-1, -0.5f, 0}, {1, 0.5f, 0});
  EXPECT_EQ(sprite->GetPivot().x, 32.0f);
  EXPECT_EQ(engine::Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
}

TEST_F(RendererTest, InstantiateCopiesRenderersAndSharesAssets) {
  auto original = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere);
  auto material = NewMaterial("bone");
  original->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  original->GetComponent<MeshRenderer>()->SetEnabled(false);
  auto copy = GameObject::Instantiate(*original);
  auto renderer = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The clone gets its own renderer component, but the material and mesh it points to are the same
  // objects as the source's. The disabled state set before cloning is carried over too.
  EXPECT_NE(renderer, original->GetComponent<MeshRenderer>());
  EXPECT_EQ(renderer->GetSharedMaterial(), material);
  EXPECT_FALSE(renderer->IsEnabled());
  EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->GetSharedMesh(),
            engine::Primitives::GetMesh(engine::PrimitiveType::Sphere));
  EXPECT_NE(copy->GetComponent<engine::SphereCollider>(), nullptr);
  // A MeshFilter's own mesh is a copy made on first access.
  auto filter = copy->GetComponent<engine::MeshFilter>();
  auto own = filter->GetMesh();
  EXPECT_NE(own, engine::Primitives::GetMesh(engine::PrimitiveType::Sphere));
  EXPECT_EQ(own->GetName(), "Sphere Instance");
  EXPECT_EQ(filter->GetMesh(), own);
}

}  // namespace

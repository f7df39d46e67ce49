/*
 * Assembles the template of the built-in pin in code, without an asset. PinStyle finishes each
 * copy later: it links the parts to the billboard, sets the line's points and supplies the dot's
 * sprite, so the names and positions here have to agree with what it expects.
 */
#include "viewer/pins/PinPrefab.h"

#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "engine/scene/Shader.h"
#include "engine/scene/SphereCollider.h"
#include "engine/scene/SpriteRenderer.h"
#include "viewer/pins/PinBillboard.h"
#include "viewer/pins/PinStyle.h"
#include "viewer/selection/ISelectedSet.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora::PinPrefab {

namespace {

// Gives the starting colour only; colours of single pins are set later through property blocks,
// which leave the material itself alone.
std::shared_ptr<engine::Material> ColouredMaterial(std::string_view shader, std::string name) {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader), std::move(name));
  material->SetMainColor(PinStyle::kNormalColour);
  return material;
}

}  // namespace

std::shared_ptr<engine::Prefab> Build() {
  engine::GameObject::Template root;
  root.name = "Pin";
  root.tag = std::string(MarkerTag::kTag);
  auto line = std::make_shared<engine::LineRenderer>();
  line->SetSharedMaterial(ColouredMaterial("Sprites/Default", "Pin line"));
  line->SetStartWidth(0.06f);
  line->SetEndWidth(0.06f);
  root.components.push_back(line);
  // The billboard must sit on the root: without it SetupPin and ApplyState return early and the
  // fade runner skips the pin.
  root.components.push_back(std::make_shared<PinBillboard>());
  auto collider = std::make_shared<engine::SphereCollider>();
  // Same place as the dot child below and the position SetupPin gives the dot; move all three
  // together.
  collider->SetCenter(engine::Vector3(0, 0, 1));
  collider->SetRadius(0.6f);
  root.components.push_back(collider);

  engine::GameObject::Template dot;
  dot.name = std::string(PinStyle::kDotChild);
  dot.localPosition = engine::Vector3(0, 0, 1);
  dot.localScale = engine::Vector3::One() * PinStyle::DotScaleFor(PinStyle::kDefault);
  auto sprite = std::make_shared<engine::SpriteRenderer>();
  sprite->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default"), "Pin dot"));
  dot.components.push_back(sprite);

  engine::GameObject::Template head;
  // PinStyle finds this child by name. It stays at the root's origin, which is where the leader
  // line starts.
  head.name = std::string(PinStyle::kHeadChild);
  head.localScale = engine::Vector3::One() * 0.12f;
  auto filter = std::make_shared<engine::MeshFilter>();
  filter->SetSharedMesh(engine::Primitives::GetMesh(engine::PrimitiveType::Sphere));
  head.components.push_back(filter);
  auto headRenderer = std::make_shared<engine::MeshRenderer>();
  headRenderer->SetSharedMaterial(ColouredMaterial("Standard", "Pin head"));
  head.components.push_back(headRenderer);

  root.children = {std::move(dot), std::move(head)};
  return std::make_shared<engine::Prefab>("Pin", std::move(root));
}

}  // namespace velmora::PinPrefab

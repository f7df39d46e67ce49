/*
 * Draws the renderers of a scene through every camera, in order of camera depth. Draw clears the
 * window, gathers the active renderers once and hands them to DrawCamera, which culls them, turns
 * them into draw items, sorts these and draws opaque ones before transparent ones. Meshes come
 * from the mesh cache; lines and sprites are written as triangles into one vertex list that is
 * uploaded once per camera. Initialize must succeed before Draw, and the item and vertex lists are
 * reused, so their contents hold for one camera only.
 */
#include "engine/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GeometryUtility.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SpriteRenderer.h"

namespace engine {

namespace {

// The mesh program's sources, built in variants: TEXTURED samples _MainTex
// along texture coordinates (without it the colour is the material's own, as
// a white texel would leave it), ALPHA_TEST discards fragments below the
// cut-off. A variant without a discard lets the driver test depth before it
// shades; one without texture coordinates carries less per triangle.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
out vec2 vUv;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Lighting uses fixed weights: a surface facing the key light and turned away from the fill gets
// 0.32 + 0.68 = 1.0 times its colour, plus any highlight. Normals are flipped on back faces so
// that both sides of an unculled surface are lit. Emission is added last and therefore also shows
// on unlit materials.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uLight;
uniform vec3 uFill;
uniform vec3 uHalfway;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef ALPHA_TEST
uniform float uCutoff;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
  vec4 base = uColor * texture(uTexture, vUv);
#else
  vec4 base = uColor;
#endif
#ifdef ALPHA_TEST
  if (base.a < uCutoff) discard;
#endif
  vec3 rgb = base.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float key = max(dot(n, uLight), 0.0);
    float fill = max(dot(n, uFill), 0.0);
    float shine = pow(max(dot(n, uHalfway), 0.0), 24.0);
    rgb = rgb * (0.32 + 0.68 * key + 0.22 * fill) + vec3(0.12 * shine);
  }
  oColor = vec4(rgb + uEmission, base.a);
}
)";

// Positions arrive in world space, already transformed on the CPU, so there is no model matrix.
// That lets lines and sprites of different objects share one buffer.
constexpr const char* kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The material colour, the vertex colour and the texel are multiplied; with the white texture the
// first two remain.
constexpr const char* kDynamicFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = uColor * vColor * texture(uTexture, vUv); }
)";

// Maps the engine's factors to GL's. The return after the switch catches numbers outside the
// enumeration.
GLenum GlFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// Determinant of the upper 3 x 3, used for its sign: scale (-1, 1, 1) gives -1 and mirrors, while
// (-1, -1, 1) gives 1 and is only a half turn.
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// The inverse transpose of the model matrix's upper 3 x 3, column-major.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
  // Translation is cleared because it must not affect directions. The inverse transpose keeps
  // normals perpendicular under uneven scale: scale (2, 1, 1) yields the diagonal (0.5, 1, 1), and
  // the shader normalizes the result.
  Matrix4x4 upper = model;
  upper(0, 3) = upper(1, 3) = upper(2, 3) = 0.0f;
  upper(3, 0) = upper(3, 1) = upper(3, 2) = 0.0f;
  upper(3, 3) = 1.0f;
  Matrix4x4 n = upper.Inverse().Transpose();
  return {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
}

void Uniform(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void Uniform(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

SceneRenderer::~SceneRenderer() = default;

// Builds every mesh variant, then the program and vertex stream for lines and sprites. It stops at
// the first failure with the reason in `error`; programs built up to then stay until Release.
bool SceneRenderer::Initialize(std::string& error) {
  for (int variant = 0; variant < kMeshVariants; ++variant) {
    // GLSL wants #version ahead of everything but comments and blanks, so it is put before the
    // defines here and the mesh sources carry none of their own.
    std::string defines = "#version 330 core\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    if (variant & kAlphaTest) defines += "#define ALPHA_TEST\n";
    auto& [mesh, uniforms] = meshPrograms_[static_cast<std::size_t>(variant)];
    if (!mesh.Build("mesh", defines + kMeshVertex, defines + kMeshFragment, error)) return false;
    // Locations a variant does not use are -1, which GL ignores.
    uniforms = {mesh.Uniform("uModel"),   mesh.Uniform("uViewProjection"), mesh.Uniform("uNormalMatrix"),
                mesh.Uniform("uColor"),   mesh.Uniform("uEmission"),       mesh.Uniform("uTexture"),
                mesh.Uniform("uLit"),     mesh.Uniform("uCutoff"),         mesh.Uniform("uLight"),
                mesh.Uniform("uFill"),    mesh.Uniform("uHalfway")};
  }
  if (!dynamicProgram_.Build("lines and sprites", kDynamicVertex, kDynamicFragment, error)) return false;
  dynamicUniforms_ = {dynamicProgram_.Uniform("uViewProjection"), dynamicProgram_.Uniform("uColor"),
                      dynamicProgram_.Uniform("uTexture")};
  // Position, colour, texture coordinates.
  static_assert(sizeof(DynamicVertex) == 9 * sizeof(float));
  // The attribute order matches locations 0 to 2 in the dynamic vertex shader and the order in
  // which vertices are pushed: 3 + 4 + 2 floats.
  dynamic_.Create({3, 4, 2}, sizeof(DynamicVertex));
  return true;
}

// Gives back the GL objects of both caches, the programs and the stream, so the GL context must
// still be current.
void SceneRenderer::Release() {
  meshes_.Release();
  textures_.Release();
  for (auto& variant : meshPrograms_) variant.program.Release();
  dynamicProgram_.Release();
  dynamic_.Release();
}

void SceneRenderer::Draw(Scene& scene, int width, int height) {
  stats_ = {};
  // Entries of freed meshes and textures go before anything is drawn, so no item of this frame
  // refers to them.
  meshes_.Collect();
  textures_.Collect();

  auto cameras = Camera::AllCameras();
  // By depth; cameras of equal depth in creation order.
  std::vector<std::pair<float, std::size_t>> order;
  // Pairs compare by depth first and by index second, which settles equal depths without a stable
  // sort.
  for (std::size_t i = 0; i < cameras.size(); ++i) order.emplace_back(cameras[i]->GetDepth(), i);
  std::sort(order.begin(), order.end());

  // What no camera's viewport covers (a camera framed beside a side panel)
  // shows the first camera's background rather than black.
  Color background(0, 0, 0, 1);
  if (!order.empty()) {
    const auto& first = *cameras[order.front().second];
    const auto flags = first.GetClearFlags();
    if (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox) background = first.GetBackgroundColor();
  }
  // glClear obeys the scissor box and the write masks, so all of them are reset first; otherwise
  // part of the window could keep old contents.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a camera the window is still cleared, to opaque black.
  if (cameras.empty()) return;
  renderers_.clear();
  for (const auto& root : scene.RootObjects()) GatherRenderers(*root);
  for (const auto& [depth, index] : order) DrawCamera(*cameras[index], width, height);

  // Leaves scissor, blending, depth writes and the vertex array in a neutral state for whatever
  // draws next.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Walks depth first, parents before children. An inactive object ends the walk for its whole
// subtree, and the resulting order later breaks ties between draw items.
void SceneRenderer::GatherRenderers(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    auto* renderer = dynamic_cast<Renderer*>(component.get());
    if (renderer && renderer->IsEnabled() && !renderer->IsDestroyed()) renderers_.push_back(renderer);
  }
  for (const auto& child : object.transform().Children()) GatherRenderers(*child);
}

// Runs one camera from viewport to finished draw calls. Both the culling planes and the distances
// belong to this camera, so items are collected anew for each.
void SceneRenderer::DrawCamera(const Camera& camera, int width, int height) {
  Rect pixels = camera.GetPixelRect();
  int x = static_cast<int>(std::lround(pixels.x)), y = static_cast<int>(std::lround(pixels.y));
  // Rounding position and size separately can overshoot: in a window 801 wide, a right half at
  // 400.5 with width 400.5 rounds to 401 and 401, and the width is cut to 400.
  int w = std::min(static_cast<int>(std::lround(pixels.width)), width - x);
  int h = std::min(static_cast<int>(std::lround(pixels.height)), height - y);
  if (w <= 0 || h <= 0) return;
  ++stats_.cameras;
  glViewport(x, y, w, h);
  // The viewport does not limit glClear; the scissor box keeps this camera's clear inside its own
  // rectangle.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  GLbitfield clear = 0;
  switch (camera.GetClearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color background = camera.GetBackgroundColor();
      glClearColor(background.r, background.g, background.b, 1.0f);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Nothing: break;
  }
  if (clear) {
    // The previous camera's last item may have switched depth writes off, and the depth clear
    // would then do nothing.
    glDepthMask(GL_TRUE);
    glClear(clear);
  }

  Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  auto planes = GeometryUtility::CalculateFrustumPlanes(viewProjection);
  auto cameraTransform = camera.GetTransform();
  Vector3 eye = cameraTransform->GetPosition();
  Vector3 forward = cameraTransform->Forward();
  int mask = camera.GetCullingMask();

  opaque_.clear();
  transparent_.clear();
  dynamicVertices_.clear();
  for (auto* renderer : renderers_) {
    auto object = renderer->GetGameObject();
    if (!object || !object->ActiveInHierarchy()) continue;
    // Layer n is bit n of the mask, so layer 5 tests 32; the & 31 keeps the shift within the
    // mask's width.
    if ((mask & (1 << (object->GetLayer() & 31))) == 0) continue;
    Bounds bounds = renderer->GetBounds();
    if (!GeometryUtility::TestPlanesAABB(planes, bounds)) {
      ++stats_.culled;
      continue;
    }
    // Orthographic views measure depth along the view axis, perspective ones the squared distance
    // to the eye, which sorts like the distance without a square root. The two scales never meet,
    // as all items of one list come from the same camera.
    float distance = camera.IsOrthographic() ? Vector3::Dot(bounds.center - eye, forward)
                                              : (bounds.center - eye).SqrMagnitude();
    // Exactly one branch takes each renderer; other kinds are skipped without an item.
    if (auto* line = dynamic_cast<LineRenderer*>(renderer)) {
      CollectLine(*line, camera, distance);
    } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
      CollectSprite(*sprite, distance);
    } else if (dynamic_cast<MeshRenderer*>(renderer)) {
      CollectMeshRenderer(*renderer, object->transform().LocalToWorldMatrix(), distance);
    }
  }

  // Ties keep the order of collection (renderers in scene order, then slots).
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    // Within a queue the nearest opaque items come first, so depth testing can reject hidden
    // fragments behind them.
    if (a.look.queue != b.look.queue) return a.look.queue < b.look.queue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.order < b.order;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    // Blending needs what lies behind to be there already, so the farthest comes first; queue and
    // sorting order take precedence over distance.
    if (a.look.queue != b.look.queue) return a.look.queue < b.look.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });

  // All lines and sprites are uploaded together before the first draw. Sorting moves only the
  // items, and each keeps its vertex range through firstVertex and vertexCount.
  if (!dynamicVertices_.empty()) dynamic_.Upload(dynamicVertices_);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a later item with the same geometry can draw over an earlier one, as
  // happens with extra material slots.
  glDepthFunc(GL_LEQUAL);
  DrawItems(opaque_, camera, viewProjection);
  DrawItems(transparent_, camera, viewProjection);
}

// Queues one item per usable material slot. A missing filter, a mesh without triangles or an empty
// slot adds nothing.
void SceneRenderer::CollectMeshRenderer(Renderer& renderer, const Matrix4x4& model, float distance) {
  auto filter = renderer.GetComponent<MeshFilter>();
  if (!filter) return;
  const GlMesh* mesh = meshes_.Get(filter->GetSharedMesh());
  if (!mesh || mesh->subMeshes.empty()) return;
  const auto& materials = renderer.GetSharedMaterials();
  MaterialPropertyBlock block;
  bool hasBlock = renderer.HasPropertyBlock();
  if (hasBlock) renderer.GetPropertyBlock(block);
  // A mirroring transform reverses the winding of the triangles; ApplyState makes up for it when
  // it sets the front face.
  bool mirrored = Determinant3(model) < 0.0f;
  int last = static_cast<int>(mesh->subMeshes.size()) - 1;
  for (std::size_t slot = 0; slot < materials.size(); ++slot) {
    const auto& material = materials[slot];
    if (!material || material->IsDestroyed()) continue;
    DrawItem item;
    item.mesh = mesh;
    // Surplus materials draw the last sub-mesh again: with 2 sub-meshes and 3 materials the slots
    // use 0, 1 and 1.
    item.subMesh = std::min(static_cast<int>(slot), last);
    item.model = model;
    item.mirrored = mirrored;
    item.look = MaterialLook::Resolve(*material, hasBlock ? &block : nullptr);
    item.distance = distance;
    item.sortingOrder = renderer.GetSortingOrder();
    Queue(std::move(item));
  }
}

void SceneRenderer::Queue(DrawItem item) {
  // Counting both lists before the push gives each item a number of its own, so the sorts have a
  // definite result even when everything else is equal.
  item.order = static_cast<int>(opaque_.size() + transparent_.size());
  (item.look.SortsBackToFront() ? transparent_ : opaque_).push_back(std::move(item));
}

// Resolves the first material like a mesh's; without a usable one it falls back to ordinary alpha
// blending. Lighting and culling are off either way, since these vertices carry no normals and
// their winding may face either way.
MaterialLook SceneRenderer::DynamicLook(const Renderer& renderer) const {
  MaterialLook look;
  auto material = renderer.GetSharedMaterial();
  if (material && !material->IsDestroyed()) {
    MaterialPropertyBlock block;
    bool hasBlock = renderer.HasPropertyBlock();
    if (hasBlock) renderer.GetPropertyBlock(block);
    look = MaterialLook::Resolve(*material, hasBlock ? &block : nullptr);
  } else {
    look.transparent = true;
    look.blend = true;
    look.source = BlendFactor::SrcAlpha;
    look.destination = BlendFactor::OneMinusSrcAlpha;
    look.depthWrite = false;
    look.queue = RenderQueue::Transparent;
  }
  look.lit = false;
  look.cull = CullFace::Off;
  return look;
}

// Turns a polyline into a flat ribbon that faces the camera, which is why it is rebuilt for each
// one. Each point gets a left and a right edge, and neighbouring points are joined by two
// triangles.
void SceneRenderer::CollectLine(const LineRenderer& line, const Camera& camera, float distance) {
  const auto& positions = line.GetPositions();
  if (positions.size() < 2) return;
  auto& points = linePoints_;
  points.clear();
  auto transform = line.GetTransform();
  for (const auto& p : positions) points.push_back(line.UseWorldSpace() ? p : transform->TransformPoint(p));
  // Repeating the first point closes the loop, so the steps below need no special case: 3 points
  // become 4, joined by 3 segments.
  if (line.Loop() && points.size() > 2) points.push_back(points.front());

  auto& along = lineAlong_;
  along.assign(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
  // If all points coincide the length is 0; dividing by 1 instead keeps t at 0.
  float total = along.back() > 0.0f ? along.back() : 1.0f;

  auto cameraTransform = camera.GetTransform();
  Vector3 eye = cameraTransform->GetPosition();
  Vector3 forward = cameraTransform->Forward();
  auto& edges = lineEdges_;  // left and right of each point
  auto& colours = lineColours_;
  edges.clear();
  colours.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vector3 before = i > 0 ? points[i] - points[i - 1] : Vector3::Zero();
    Vector3 after = i + 1 < points.size() ? points[i + 1] - points[i] : Vector3::Zero();
    // Adding the unit directions on both sides gives the direction halfway between them at a bend,
    // so neighbouring segments share their edge points. An end point has one neighbour, and the
    // other side adds a zero vector.
    Vector3 tangent = (before.Normalized() + after.Normalized()).Normalized();
    Vector3 toEye = camera.IsOrthographic() ? -forward : (eye - points[i]).Normalized();
    Vector3 side = Vector3::Cross(tangent, toEye).Normalized();
    float t = along[i] / total;
    // Width and colour follow the length covered, not the point number: widths 1 to 3 at a quarter
    // of the length give 1.5, times the multiplier.
    float width = (line.StartWidth() + (line.EndWidth() - line.StartWidth()) * t) * line.WidthMultiplier();
    edges.emplace_back(points[i] - side * (width * 0.5f), points[i] + side * (width * 0.5f));
    colours.push_back(Color::Lerp(line.StartColor(), line.EndColor(), t));
  }

  DrawItem item;
  item.look = DynamicLook(line);
  item.firstVertex = static_cast<int>(dynamicVertices_.size());
  auto push = [&](Vector3 p, Color c, float u, float v) {
    dynamicVertices_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
  };
  // Six vertices per segment, so 3 points give 12. The u coordinate runs along the line from 0 to
  // 1, v from the left edge to the right.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    float u0 = along[i] / total, u1 = along[i + 1] / total;
    push(edges[i].first, colours[i], u0, 0);
    push(edges[i].second, colours[i], u0, 1);
    push(edges[i + 1].second, colours[i + 1], u1, 1);
    push(edges[i].first, colours[i], u0, 0);
    push(edges[i + 1].second, colours[i + 1], u1, 1);
    push(edges[i + 1].first, colours[i + 1], u1, 0);
  }
  item.vertexCount = static_cast<int>(dynamicVertices_.size()) - item.firstVertex;
  item.distance = distance;
  item.sortingOrder = line.GetSortingOrder();
  Queue(std::move(item));
}

// Writes a sprite as two world-space triangles, with the corners taken from its local bounds and
// the texture coordinates from its rectangle in pixels.
void SceneRenderer::CollectSprite(const SpriteRenderer& renderer, float distance) {
  const auto& sprite = renderer.GetSprite();
  if (!sprite || sprite->IsDestroyed() || !sprite->GetTexture()) return;
  const auto& texture = sprite->GetTexture();
  Bounds local = sprite->GetBounds();
  Vector3 lo = local.center - local.extents, hi = local.center + local.extents;
  Rect rect = sprite->GetRect();
  float tw = static_cast<float>(std::max(1, texture->Width())), th = static_cast<float>(std::max(1, texture->Height()));
  // A rectangle 64 wide at x = 32 in a texture 256 wide covers u from 0.125 to 0.375. The minimum
  // size of 1 above avoids dividing by zero.
  float u0 = rect.x / tw, u1 = (rect.x + rect.width) / tw, v0 = rect.y / th, v1 = (rect.y + rect.height) / th;
  float fx = renderer.FlipX() ? -1.0f : 1.0f, fy = renderer.FlipY() ? -1.0f : 1.0f;
  auto transform = renderer.GetTransform();
  Color colour = renderer.GetColor();

  DrawItem item;
  item.look = DynamicLook(renderer);
  // The sprite's own texture replaces whatever the material or its block supplied.
  item.look.texture = texture;
  item.firstVertex = static_cast<int>(dynamicVertices_.size());
  auto push = [&](float x, float y, float u, float v) {
    // Flipping negates the local coordinate, which mirrors the sprite about its local origin and
    // leaves the texture coordinates alone. The reversed winding does no harm because culling is
    // off.
    Vector3 p = transform->TransformPoint({x * fx, y * fy, 0.0f});
    dynamicVertices_.push_back({p.x, p.y, p.z, colour.r, colour.g, colour.b, colour.a, u, v});
  };
  push(lo.x, lo.y, u0, v0);
  push(hi.x, lo.y, u1, v0);
  push(hi.x, hi.y, u1, v1);
  push(lo.x, lo.y, u0, v0);
  push(hi.x, hi.y, u1, v1);
  push(lo.x, hi.y, u0, v1);
  item.vertexCount = 6;
  item.distance = distance;
  item.sortingOrder = renderer.GetSortingOrder();
  Queue(std::move(item));
}

// Sets blending, depth writes, winding and culling for every item, so no item depends on the state
// the one before it left.
void SceneRenderer::ApplyState(const MaterialLook& look, bool mirrored, bool dynamic) {
  if (look.blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GlFactor(look.source), GlFactor(look.destination));
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(look.depthWrite ? GL_TRUE : GL_FALSE);
  // Front faces run clockwise on screen; a mirroring transform turns them.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  // The winding is set even without culling, because the mesh shader reads gl_FrontFacing to
  // choose the side it lights.
  if (dynamic || look.cull == CullFace::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(look.cull == CullFace::Front ? GL_FRONT : GL_BACK);
  }
}

// Draws the items in the order given and changes programs only when the next item needs another
// one.
void SceneRenderer::DrawItems(std::vector<DrawItem>& items, const Camera& camera, const Matrix4x4& viewProjection) {
  if (items.empty()) return;
  auto cameraTransform = camera.GetTransform();
  Vector3 right = cameraTransform->Right(), up = cameraTransform->Up(), forward = cameraTransform->Forward();
  // Both lights are built from the camera's axes and turn with it. The vectors point towards the
  // light, so the key light comes from the upper left on the viewer's side.
  Vector3 light = (right * -0.45f + up * 0.6f - forward * 0.65f).Normalized();
  Vector3 fill = (right * 0.6f - up * 0.2f - forward * 0.5f).Normalized();
  // The highlight's halfway vector for a viewer far away along the view axis.
  Vector3 halfway = (light - forward).Normalized();

  // The program bound: a mesh variant, or kMeshVariants for lines and sprites.
  int bound = -1;
  // Unit 0 is what the samplers are set to, and the uploads inside textures_.Get bind to the
  // active unit as well.
  glActiveTexture(GL_TEXTURE0);
  for (const auto& item : items) {
    bool dynamic = item.mesh == nullptr;
    GLuint texture = textures_.Get(item.look.texture);
    // The white texture would not change the colour, so such items take the variant without
    // texture coordinates. The flags combine into the index that Initialize used for its programs.
    int program = dynamic ? kMeshVariants
                          : (texture != textures_.White() ? kTextured : 0) | (item.look.alphaTest ? kAlphaTest : 0);
    if (program != bound && dynamic) {
      dynamicProgram_.Use();
      // Uniform values belong to a program, so the view and light values are set again whenever
      // another one is bound.
      glUniformMatrix4fv(dynamicUniforms_.viewProjection, 1, GL_FALSE, viewProjection.m.data());
      glUniform1i(dynamicUniforms_.texture, 0);
      // Mesh items bind their own vertex arrays, so the stream is bound again on each switch back
      // to it; a run of lines and sprites keeps it.
      dynamic_.Bind();
    } else if (program != bound) {
      const auto& variant = meshPrograms_[static_cast<std::size_t>(program)];
      variant.program.Use();
      glUniformMatrix4fv(variant.uniforms.viewProjection, 1, GL_FALSE, viewProjection.m.data());
      glUniform1i(variant.uniforms.texture, 0);
      Uniform(variant.uniforms.light, light);
      Uniform(variant.uniforms.fill, fill);
      Uniform(variant.uniforms.halfway, halfway);
    }
    bound = program;
    ApplyState(item.look, item.mirrored, dynamic);
    // Get may return a cached name without binding it, so the bind is done here for every item.
    glBindTexture(GL_TEXTURE_2D, texture);
    ++stats_.drawCalls;
    if (dynamic) {
      Uniform(dynamicUniforms_.color, item.look.color);
      glDrawArrays(GL_TRIANGLES, item.firstVertex, item.vertexCount);
      stats_.triangles += item.vertexCount / 3;
      continue;
    }
    const auto& uniforms = meshPrograms_[static_cast<std::size_t>(program)].uniforms;
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, item.model.m.data());
    auto normal = NormalMatrix(item.model);
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, normal.data());
    Uniform(uniforms.color, item.look.color);
    glUniform3f(uniforms.emission, item.look.emission.r, item.look.emission.g, item.look.emission.b);
    glUniform1i(uniforms.lit, item.look.lit ? 1 : 0);
    glUniform1f(uniforms.cutoff, item.look.cutoff);
    glBindVertexArray(item.mesh->vertexArray);
    const auto& range = item.mesh->subMeshes[static_cast<std::size_t>(item.subMesh)];
    // With an index buffer bound, the last argument is an offset in bytes: firstIndex 300 becomes
    // 1200.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.firstIndex * sizeof(GLuint)));
    stats_.triangles += range.count / 3;
  }
}

}  // namespace engine

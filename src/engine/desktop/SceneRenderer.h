#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/desktop/GlMeshCache.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlTextureCache.h"
#include "engine/desktop/GlVertexStream.h"
#include "engine/desktop/MaterialLook.h"

namespace engine {

class Camera;
class GameObject;
class LineRenderer;
class Renderer;
class Scene;
class SpriteRenderer;

// Draws the scene's 3D content into the bound frame buffer with OpenGL 3.3:
// every enabled camera in order of depth (then creation), each into its
// viewport rectangle after its clear flags; within a camera every enabled
// renderer on an active object whose layer the camera sees and whose bounds
// lie in its view. Opaque slots go first (by queue, near to far), then the
// transparent ones (by queue and sorting order, far to near). Mesh
// renderers draw sub-mesh i with material slot i; slots past the last
// sub-mesh draw the last sub-mesh again (an added highlight or overlay
// material). Lines face the camera; sprites lie in their object's XY plane.
// Lighting is one key light above and behind the camera's left shoulder
// and a weaker fill, plus ambient light.
class SceneRenderer {
 public:
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int culled = 0;
  };

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Builds the programs (the GL context must be current).
  bool Initialize(std::string& error);
  // Draws into the bound frame of `width` x `height` pixels (the screen).
  void Draw(Scene& scene, int width, int height);
  void Release();

  const Stats& LastStats() const { return stats_; }
  const GlMeshCache& Meshes() const { return meshes_; }

 private:
  // One material slot of one renderer, ready to draw for the current camera.
  struct DrawItem {
    const GlMesh* mesh = nullptr;
    int subMesh = 0;
    int firstVertex = 0;  // dynamic geometry (lines, sprites) when mesh is null
    int vertexCount = 0;
    Matrix4x4 model;
    bool mirrored = false;
    MaterialLook look;
    float distance = 0.0f;
    int sortingOrder = 0;
    int order = 0;  // collection order, for stable ties
  };
  struct DynamicVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
  };

  // Appends the enabled renderers of an active object and its active
  // descendants (in scene order) to renderers_.
  void GatherRenderers(const GameObject& object);
  void DrawCamera(const Camera& camera, int width, int height);
  void CollectMeshRenderer(Renderer& renderer, const Matrix4x4& model, float distance);
  void CollectLine(const LineRenderer& line, const Camera& camera, float distance);
  void CollectSprite(const SpriteRenderer& sprite, float distance);
  void Queue(DrawItem item);
  MaterialLook DynamicLook(const Renderer& renderer) const;
  void DrawItems(std::vector<DrawItem>& items, const Camera& camera, const Matrix4x4& viewProjection);
  void ApplyState(const MaterialLook& look, bool mirrored, bool dynamic);

  // The mesh program's variants, indexed by these bits.
  static constexpr int kTextured = 1;
  static constexpr int kAlphaTest = 2;
  static constexpr int kMeshVariants = 4;
  struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, color, emission, texture, lit, cutoff, light, fill, halfway;
  };
  struct MeshProgram {
    GlProgram program;
    MeshUniforms uniforms{};
  };
  std::array<MeshProgram, kMeshVariants> meshPrograms_;
  GlProgram dynamicProgram_;
  struct {
    GLint viewProjection, color, texture;
  } dynamicUniforms_{};
  GlVertexStream dynamic_;

  GlMeshCache meshes_;
  GlTextureCache textures_;
  // The frame's renderers, gathered once for every camera; nothing is
  // destroyed while the frame is drawn.
  std::vector<Renderer*> renderers_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<DynamicVertex> dynamicVertices_;
  // A line's points, lengths along it, edges and colours, kept between lines.
  std::vector<Vector3> linePoints_;
  std::vector<float> lineAlong_;
  std::vector<std::pair<Vector3, Vector3>> lineEdges_;
  std::vector<Color> lineColours_;
  Stats stats_;
};

}  // namespace engine

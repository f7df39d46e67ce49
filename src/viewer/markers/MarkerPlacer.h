#pragma once

#include <memory>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "scene/structures/IStructureObjectList.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/markers/MarkerPlacementProvider.h"

namespace velmora {

// Places the markers of a structure from the marker placement list (a copy
// of the marker prefab per placement, by order value), fades them in one
// after another, and colours the current marker and the visited ones.
class MarkerPlacer : public engine::MonoBehaviour {
 public:
  static constexpr engine::Color kCurrentColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kVisitedDotColour{0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr engine::Color kVisitedMaterialColour{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr float kCurrentDotScale = 0.09f;
  static constexpr float kVisitedDotScale = 0.07f;

  using Deps = engine::Inject<ILogService, MarkerPlacementProvider, StructureCatalog, IStructureObjectList>;
  void Construct(std::shared_ptr<ILogService> log, std::shared_ptr<MarkerPlacementProvider> provider,
                 std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<IStructureObjectList> structures);

  // The built-in pin unless the scene sets another prefab.
  void SetPrefab(std::shared_ptr<engine::Prefab> prefab) { prefab_ = std::move(prefab); }
  void SetStagger(float seconds) { stagger_ = seconds; }
  void SetFadeDuration(float seconds) { fadeDuration_ = seconds; }

  void PlaceMarkers(const std::shared_ptr<engine::GameObject>& structure);
  void ClearMarkers();
  bool MarkersVisible() const { return markersVisible_; }
  void SetMarkersVisible(bool visible);
  // Makes the marker the current one; the previous current one is visited.
  void Highlight(const std::shared_ptr<engine::GameObject>& marker);
  // The material colour of the marker's first renderer and its dot colour.
  static void SetColour(engine::GameObject& marker, engine::Color colour);
  static void MarkVisitedColours(engine::GameObject& marker);
  static void SetScale(engine::GameObject& object, engine::Vector3 scale);

  const std::vector<std::shared_ptr<engine::GameObject>>& Markers() const { return markers_; }
  const std::shared_ptr<engine::GameObject>& CurrentMarker() const { return currentMarker_; }
  const std::vector<std::shared_ptr<engine::GameObject>>& VisitedMarkers() const { return visitedMarkers_; }
  bool IsFading() const { return fade_.IsRunning(); }

 private:
  struct FadeEntry {
    std::shared_ptr<engine::SpriteRenderer> dot;
    engine::Color dotColour;
    std::shared_ptr<engine::Renderer> head;
    engine::Color headColour;
    std::shared_ptr<engine::LineRenderer> line;
    engine::Color lineColour;
  };
  static FadeEntry PrepareFade(const engine::GameObject& marker);
  static void ShowFade(const FadeEntry& entry, float alpha);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<MarkerPlacementProvider> provider_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<IStructureObjectList> structures_;
  std::shared_ptr<engine::Prefab> prefab_;
  float stagger_ = 0.01f;
  float fadeDuration_ = 0.02f;
  std::vector<std::shared_ptr<engine::GameObject>> markers_;
  bool markersVisible_ = true;
  std::shared_ptr<engine::GameObject> currentMarker_;
  std::vector<std::shared_ptr<engine::GameObject>> visitedMarkers_;
  engine::CoroutineHandle fade_;
};

}  // namespace velmora

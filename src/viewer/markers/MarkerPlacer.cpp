/*
 * Turns a structure's placement records into marker objects, fades them in and tracks which marker
 * is current and which were visited. PlaceMarkers makes each marker transparent through
 * PrepareFade, then lets ShowFade raise the alpha, either from a coroutine or at once. Highlight
 * moves the current look from one marker to the next, and the visibility flag decides whether it
 * colours now or only remembers the marker. ClearMarkers forgets all of this state together.
 */
#include "viewer/markers/MarkerPlacer.h"

#include <algorithm>

#include "engine/scene/MaterialPropertyBlock.h"
#include "viewer/pins/PinPrefab.h"
#include "viewer/pins/PinStyle.h"
#include "viewer/pins/PlacementLists.h"
#include "viewer/pins/StaggeredFade.h"

namespace velmora {

namespace {

// Null when the marker has no dot child or that child has no sprite renderer, so callers test the
// result.
std::shared_ptr<engine::SpriteRenderer> DotOf(const engine::GameObject& marker) {
  auto dot = marker.transform().Find(PinStyle::kDotChild);
  return dot ? dot->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The alpha of the secondary colour property of a renderer's block.
void SetSecondaryAlpha(engine::Renderer& renderer, engine::Color colour, float alpha) {
  colour.a = alpha;
  engine::MaterialPropertyBlock block;
  // The present block is read, changed in one property and set back, so other overrides in it are
  // carried along and the shared material is not touched.
  renderer.GetPropertyBlock(block);
  block.SetColor(PinStyle::kFallbackColourProperty, colour);
  renderer.SetPropertyBlock(block);
}

}  // namespace

void MarkerPlacer::Construct(std::shared_ptr<ILogService> log, std::shared_ptr<MarkerPlacementProvider> provider,
                             std::shared_ptr<StructureCatalog> catalog,
                             std::shared_ptr<IStructureObjectList> structures) {
  log_ = std::move(log);
  provider_ = std::move(provider);
  catalog_ = std::move(catalog);
  structures_ = std::move(structures);
}

// Adds to the markers already placed; a caller that wants a single set calls ClearMarkers first.
void MarkerPlacer::PlaceMarkers(const std::shared_ptr<engine::GameObject>& structure) {
  if (!engine::IsAlive(structure)) return;
  auto records = provider_->GetRecords(structure->GetName());
  if (records.empty()) return;
  // The order value sets the fade sequence and the order of Markers(). The sort is not stable, so
  // records with equal values may come out either way round.
  std::sort(records.begin(), records.end(),
            [](const PlacementRecord& a, const PlacementRecord& b) { return a.Order < b.Order; });
  if (!prefab_) prefab_ = PinPrefab::Build();
  std::vector<FadeEntry> entries;
  for (const auto& record : records) {
    auto marker = prefab_->Instantiate(&structure->transform());
    marker->SetName(record.Name);
    marker->transform().SetLocalPositionAndRotation(record.Position, engine::Quaternion::Euler(record.Rotation));
    std::string key = PlacementLists::CatalogKey(record);
    // A marker known to neither the object list nor the catalog is only reported; it is still
    // placed.
    if (!structures_->FindStructureInfo(*marker) && !catalog_->Find(key)) {
      log_->Warning("The marker " + key + " has no structure record");
    }
    marker->SetActive(markersVisible_);
    markers_.push_back(marker);
    entries.push_back(PrepareFade(*marker));
  }
  if (fade_.IsRunning()) StopCoroutine(fade_);
  fade_ = {};
  // Needs the entry count, so it comes before the entries are moved into the coroutine.
  float step = StaggeredFade::StepFor(entries.size(), stagger_);
  if (IsActiveAndEnabled()) {
    fade_ = StartCoroutine(StaggeredFade::Run(std::move(entries), step, fadeDuration_, &ShowFade));
  } else {
    // PrepareFade left these markers at alpha 0, so without a coroutine they must be shown in full
    // here.
    for (const auto& entry : entries) ShowFade(entry, 1.0f);
  }
}

// Remembers the colours before ShowFade sets alpha 0, since the dot's colour is overwritten by the
// fade itself. White stands in for a missing part, material or colour property.
MarkerPlacer::FadeEntry MarkerPlacer::PrepareFade(const engine::GameObject& marker) {
  FadeEntry entry{DotOf(marker), engine::Color::White(), PinStyle::FindHead(marker), engine::Color::White(),
                  marker.GetComponent<engine::LineRenderer>(), engine::Color::White()};
  if (entry.dot) entry.dotColour = entry.dot->GetColor();
  if (entry.head && entry.head->GetSharedMaterial()) entry.headColour = entry.head->GetSharedMaterial()->GetMainColor();
  if (entry.line && entry.line->GetSharedMaterial()) {
    const auto& material = *entry.line->GetSharedMaterial();
    if (material.HasProperty(PinStyle::kPrimaryColourProperty)) {
      entry.lineColour = material.GetColor(PinStyle::kPrimaryColourProperty);
    } else if (material.HasProperty(PinStyle::kFallbackColourProperty)) {
      entry.lineColour = material.GetColor(PinStyle::kFallbackColourProperty);
    }
  }
  ShowFade(entry, 0.0f);
  return entry;
}

void MarkerPlacer::ShowFade(const FadeEntry& entry, float alpha) {
  if (engine::IsAlive(entry.dot)) {
    engine::Color colour = entry.dotColour;
    colour.a = alpha;
    entry.dot->SetColor(colour);
  }
  if (engine::IsAlive(entry.head)) SetSecondaryAlpha(*entry.head, entry.headColour, alpha);
  if (engine::IsAlive(entry.line)) SetSecondaryAlpha(*entry.line, entry.lineColour, alpha);
}

void MarkerPlacer::ClearMarkers() {
  for (const auto& marker : markers_) {
    if (engine::IsAlive(marker)) engine::Object::Destroy(marker);
  }
  markers_.clear();
  visitedMarkers_.clear();
  currentMarker_.reset();
}

void MarkerPlacer::SetMarkersVisible(bool visible) {
  if (visible == markersVisible_) return;
  markersVisible_ = visible;
  for (const auto& marker : markers_) {
    if (engine::IsAlive(marker)) marker->SetActive(visible);
  }
  // Highlight only records the marker while markers are hidden, so its colours and scale are
  // applied now.
  if (visible && currentMarker_) Highlight(currentMarker_);
}

void MarkerPlacer::Highlight(const std::shared_ptr<engine::GameObject>& marker) {
  if (!marker) return;
  if (!markersVisible_) {
    currentMarker_ = marker;
    return;
  }
  if (engine::IsAlive(currentMarker_) && currentMarker_ != marker) {
    // Keeps each visited marker in the list once: highlighting A, B, A gives the list A, B with A
    // current again.
    if (std::find(visitedMarkers_.begin(), visitedMarkers_.end(), currentMarker_) == visitedMarkers_.end()) {
      visitedMarkers_.push_back(currentMarker_);
    }
    MarkVisitedColours(*currentMarker_);
    if (auto dot = DotOf(*currentMarker_)) SetScale(*dot->GetGameObject(), engine::Vector3::One() * kVisitedDotScale);
  }
  if (!engine::IsAlive(marker)) return;
  SetColour(*marker, kCurrentColour);
  if (auto dot = DotOf(*marker)) SetScale(*dot->GetGameObject(), engine::Vector3::One() * kCurrentDotScale);
  currentMarker_ = marker;
}

void MarkerPlacer::SetColour(engine::GameObject& marker, engine::Color colour) {
  if (auto renderer = marker.GetComponentInChildren<engine::Renderer>(true)) {
    if (auto material = renderer->GetMaterial()) material->SetMainColor(colour);
  }
  if (auto dot = DotOf(marker)) dot->SetColor(colour);
}

// Unlike SetColour, which gives both parts one colour, this turns the material green and the dot
// light grey.
void MarkerPlacer::MarkVisitedColours(engine::GameObject& marker) {
  if (auto renderer = marker.GetComponentInChildren<engine::Renderer>(true)) {
    if (auto material = renderer->GetMaterial()) material->SetMainColor(kVisitedMaterialColour);
  }
  if (auto dot = DotOf(marker)) dot->SetColor(kVisitedDotColour);
}

void MarkerPlacer::SetScale(engine::GameObject& object, engine::Vector3 scale) { object.transform().SetLocalScale(scale); }

}  // namespace velmora

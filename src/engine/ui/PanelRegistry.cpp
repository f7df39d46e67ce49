/*
 * Keeps one panel per settings object for the current runtime and finds the element under the
 * pointer. Creation goes through State(), which sets up the shared state and its frame hook, while
 * lookups use Find() and create nothing. Updating and picking share the order that Ordered()
 * builds, and picking walks it backwards.
 */
#include "engine/ui/PanelRegistry.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelSettings.h"

namespace engine::ui {

namespace {

struct RegistryState {
  std::shared_ptr<PanelSettings> defaultSettings = std::make_shared<PanelSettings>("Default");
  std::vector<std::unique_ptr<Panel>> panels;  // in creation order

  // While this runtime has panels, the engine's input asks them whether the
  // pointer is over a pickable element, so the 3D view leaves such clicks alone.
  RegistryState() {
    Input::SetPointerOverUiQuery([](Vector2 position) { return PanelRegistry::IsPointerOverUI(position); });
  }

  std::vector<Panel*> Ordered() const {
    std::vector<std::pair<std::size_t, Panel*>> indexed;
    for (std::size_t i = 0; i < panels.size(); ++i) indexed.emplace_back(i, panels[i].get());
    // std::sort is not stable, so the creation index settles ties: panels created with orders 5,
    // 0, 0 come out as second, third, first.
    std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) {
      int oa = a.second->Settings().SortingOrder(), ob = b.second->Settings().SortingOrder();
      return oa != ob ? oa < ob : a.first < b.first;
    });
    std::vector<Panel*> ordered;
    for (const auto& entry : indexed) ordered.push_back(entry.second);
    return ordered;
  }
  void Update() {
    // Ordered() returns a copy, so a panel created during an update does not disturb this loop and
    // waits for the next pass.
    for (Panel* panel : Ordered()) panel->Update();
  }
  ~RegistryState() {
    // Later panels first, so that each goes while the others still exist.
    while (!panels.empty()) panels.pop_back();
  }
};

RegistryState& State() { return RuntimeLocal<RegistryState>::Get(FramePhase::PreRender, &RegistryState::Update); }

}  // namespace

Panel& PanelRegistry::GetOrCreatePanel(const std::shared_ptr<PanelSettings>& settings) {
  auto& state = State();
  // Null settings select the shared default object, so callers that pass null get the same panel.
  const auto& key = settings ? settings : state.defaultSettings;
  for (const auto& panel : state.panels) {
    // Panels are matched by the address of the settings object: two objects with equal values
    // yield two panels.
    if (&panel->Settings() == key.get()) return *panel;
  }
  state.panels.push_back(std::make_unique<Panel>(key));
  return *state.panels.back();
}

Panel* PanelRegistry::FindPanel(const PanelSettings* settings) {
  auto* state = RuntimeLocal<RegistryState>::Find();
  if (!state) return nullptr;
  for (const auto& panel : state->panels) {
    if (&panel->Settings() == settings) return panel.get();
  }
  return nullptr;
}

const std::shared_ptr<PanelSettings>& PanelRegistry::DefaultSettings() { return State().defaultSettings; }

std::vector<Panel*> PanelRegistry::Panels() {
  auto* state = RuntimeLocal<RegistryState>::Find();
  return state ? state->Ordered() : std::vector<Panel*>{};
}

void PanelRegistry::UpdateAll() {
  if (auto* state = RuntimeLocal<RegistryState>::Find()) state->Update();
}

VisualElement* PanelRegistry::PickTopmost(Vector2 screenPosition, Panel** panelOut) {
  auto panels = Panels();
  // The panel drawn last gets the first chance; one without a hit lets the search go on to those
  // below.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (VisualElement* hit = (*it)->Pick((*it)->ScreenToPanel(screenPosition))) {
      if (panelOut) *panelOut = *it;
      return hit;
    }
  }
  if (panelOut) *panelOut = nullptr;
  return nullptr;
}

}  // namespace engine::ui

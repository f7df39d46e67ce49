/*
 * Builds the object, document and view for both factories, while the caller's panel settings
 * decide where the result is drawn. The host's shape is read once, so the layout, the view and the
 * returned values agree on it. The object is handed over only when each step has succeeded.
 */
#include "ui/screens/ScreenBuilder.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/ui/UIDocument.h"
#include "ui/screens/ScreenLayoutProvider.h"

namespace velmora {

ScreenBuilder::Built ScreenBuilder::Build(const ScreenRegistration& registration, engine::Container& container,
                                          UiHost& host, IScreenLayoutProvider& layouts,
                                          const std::shared_ptr<engine::ui::PanelSettings>& panel) {
  Built built;
  built.landscape = host.IsLandscape();
  built.nearSquare = host.IsNearSquare();
  // Looked up before the object is made, so a missing layout throws with nothing to clean up.
  auto layout = layouts.GetLayout(registration, built.landscape);
  if (!layout) {
    throw std::runtime_error("the layout '" + ScreenLayoutProvider::LayoutKeyFor(registration, built.landscape) +
                             "' of the screen " + registration.Name() + " is missing");
  }

  built.object = engine::GameObject::Create(registration.Name());
  try {
    // Made inactive before it joins the host, so that the half-built object does not show there.
    built.object->SetActive(false);
    built.object->transform().SetParent(host.GetTransform().get(), false);
    auto document = built.object->AddComponent<engine::ui::UIDocument>();
    document->SetPanelSettings(panel);
    document->SetVisualTreeAsset(layout);
    built.view = registration.CreateView(*built.object, container);
    built.view->SetLayoutShape(built.landscape, built.nearSquare);
    built.view->EnsureCanvasGroup();
  } catch (...) {
    // Reached, for one, by a registration without a view class, whose CreateView throws
    // std::logic_error.
    engine::Object::DestroyImmediate(built.object);
    throw;
  }
  return built;
}

}  // namespace velmora

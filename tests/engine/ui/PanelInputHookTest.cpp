#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/UIDocument.h"
#include "support/EngineTest.h"

namespace {

class PanelInputHookTest : public velmora::testing::EngineTest {};

// The engine's "pointer over UI" answer comes from the panels' hit test, so a
// click on a button is not also a click on the 3D model behind it.
TEST_F(PanelInputHookTest, InputAsksThePanelsWhetherThePointerIsOverAnElement) {
  auto document = engine::GameObject::Create("screen")->AddComponent<engine::ui::UIDocument>();
  auto button = std::make_shared<engine::ui::Button>();
  button->Style().position = engine::ui::Position::Absolute;
  button->Style().left = 0.0f;
  button->Style().top = 0.0f;
  button->Style().width = 200.0f;
  button->Style().height = 100.0f;
  // Screens let clicks that miss every element through to the 3D view.
  document->RootVisualElement()->SetPickingMode(engine::ui::PickingMode::Ignore);
  document->RootVisualElement()->Add(button);
  Frames(2);
  // Screen positions start at the bottom-left; the button sits at the top-left.
  EXPECT_TRUE(engine::Input::IsPointerOverUi({50.0f, 800.0f - 50.0f}));
  EXPECT_FALSE(engine::Input::IsPointerOverUi({600.0f, 400.0f}));
}

}  // namespace

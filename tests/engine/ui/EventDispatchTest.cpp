/*
 * Sends pointer and key input to a test panel and checks who receives which event and in what
 * order. The fixture stacks three nested elements on the same square and logs their pointer-down
 * callbacks, with a configurable place to stop the event. Tests cover the trickle and bubble
 * phases, picking, pointer capture, clicks, focus and removing callbacks. After a size, position
 * or display change the tests update the panel, because picking works on the laid out rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine::ui;

// outer > middle > inner, each 100 x 100 at the origin of the panel, with
// callbacks that log "<name> <phase>" for every pointer-down.
class EventDispatchTest : public velmora::testing::UiTest {
 protected:
  EventDispatchTest() {
    outer = AddChild(Root(), "outer");
    middle = AddChild(*outer, "middle");
    inner = AddChild(*middle, "inner");
    for (auto* e : {outer.get(), middle.get(), inner.get()}) {
      e->Style().width = 100.0f;
      e->Style().height = 100.0f;
      // Absolute placement keeps the squares at the origin and out of the flow, so elements added
      // later do not shift them.
      e->Style().position = Position::Absolute;
      // Both phases are registered on each element, so the target too logs twice, first trickle
      // and then bubble.
      for (auto phase : {TrickleDown::TrickleDown, TrickleDown::NoTrickleDown}) {
        e->RegisterCallback<PointerDownEvent>(
            [this, e, phase](PointerDownEvent& evt) {
              log.push_back(e->Name() + (phase == TrickleDown::TrickleDown ? " trickle" : " bubble"));
              // The stop settings are read when the event arrives, so a test can change them
              // between presses without registering again.
              if (evt.CurrentTarget() == stopAt && phase == stopPhase) {
                if (immediate) evt.StopImmediatePropagation();
                else evt.StopPropagation();
              }
            },
            phase);
      }
    }
    UpdatePanel();
  }

  // Goes through the panel's own input entry, so picking decides the target just as for real
  // input.
  void PressAt(engine::Vector2 position, int pointerId = 0) {
    PointerData data;
    data.pointerId = pointerId;
    data.position = position;
    GetTestPanel().ProcessPointerDown(data);
  }

  std::shared_ptr<VisualElement> outer, middle, inner;
  std::vector<std::string> log;
  // While this is null no current target equals it, so events run their full way.
  VisualElement* stopAt = nullptr;
  TrickleDown stopPhase = TrickleDown::NoTrickleDown;
  bool immediate = false;
};

TEST_F(EventDispatchTest, TrickleDownThenTargetThenBubbleUp) {
  PressAt({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"outer trickle", "middle trickle", "inner trickle", "inner bubble",
                                           "middle bubble", "outer bubble"}));
}

TEST_F(EventDispatchTest, StopPropagationEndsAfterTheCurrentElement) {
  // One stop setting with the log it should leave.
  struct Case {
    const char* name;
    VisualElement* at;
    TrickleDown phase;
    bool immediate;
    std::vector<std::string> expected;
  };
  // The two middle rows differ only in the immediate flag. A plain stop at the target still runs
  // the target's bubble callback, while an immediate stop cuts that one off too.
  std::vector<Case> cases = {
      {"stop while trickling", middle.get(), TrickleDown::TrickleDown, false,
       {"outer trickle", "middle trickle"}},
      {"stop at the target keeps its other callbacks", inner.get(), TrickleDown::TrickleDown, false,
       {"outer trickle", "middle trickle", "inner trickle", "inner bubble"}},
      {"immediate stop at the target", inner.get(), TrickleDown::TrickleDown, true,
       {"outer trickle", "middle trickle", "inner trickle"}},
      {"stop while bubbling", middle.get(), TrickleDown::NoTrickleDown, false,
       {"outer trickle", "middle trickle", "inner trickle", "inner bubble", "middle bubble"}},
  };
  for (const auto& c : cases) {
    // The log is shared by the rows, so it is emptied before each press.
    log.clear();
    stopAt = c.at;
    stopPhase = c.phase;
    immediate = c.immediate;
    PressAt({10, 10});
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(EventDispatchTest, PickingIgnoreLetsThePointerThroughToTheElementBelow) {
  inner->SetPickingMode(PickingMode::Ignore);
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), middle.get());
  middle->SetPickingMode(PickingMode::Ignore);
  outer->SetPickingMode(PickingMode::Ignore);
  // The panel's root must ignore the pointer as well, or it would be picked in place of the
  // squares.
  Root().SetPickingMode(PickingMode::Ignore);
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), nullptr);
  // Screen y counts upwards in a panel 600 high, so 590 is the panel's y of 10, the same spot as
  // the pick above.
  EXPECT_FALSE(engine::ui::PanelRegistry::IsPointerOverUI({10, 590})) << "screen positions count from the bottom";
  inner->SetPickingMode(PickingMode::Position);
  // An ignoring parent doesn't hide its child: the inner square is picked though its ancestors are
  // all set to ignore.
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), inner.get());
  EXPECT_TRUE(engine::ui::PanelRegistry::IsPointerOverUI({10, 590}));
  // 150 lies beyond the squares' width of 100.
  EXPECT_EQ(GetTestPanel().Pick({150, 10}), nullptr);
  // The last sibling draws on top and is picked first.
  auto sibling = AddChild(*outer, "sibling");
  sibling->Style().position = Position::Absolute;
  sibling->Style().width = 50.0f;
  sibling->Style().height = 50.0f;
  UpdatePanel();
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), sibling.get());
  // Raising the middle square lifts the inner one with it above the sibling.
  middle->BringToFront();
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), inner.get());
  // With the inner square not displayed and the middle one still ignoring, the pick falls to the
  // sibling, whose 50 x 50 covers the point.
  inner->Style().display = DisplayStyle::None;
  UpdatePanel();
  EXPECT_EQ(GetTestPanel().Pick({10, 10}), sibling.get());
}

TEST_F(EventDispatchTest, CaptureRoutesThePointerUntilReleased) {
  auto other = AddChild(Root(), "other");
  other->Style().position = Position::Absolute;
  // Starting at 200 it doesn't overlap the squares, so a position alone tells which element is
  // meant.
  other->Style().left = 200.0f;
  other->Style().width = 100.0f;
  other->Style().height = 100.0f;
  UpdatePanel();
  std::vector<std::string> moves;
  std::vector<std::string> captureLog;
  inner->RegisterCallback<PointerMoveEvent>([&](PointerMoveEvent& e) { moves.push_back("inner " + std::to_string(e.PointerId())); });
  other->RegisterCallback<PointerMoveEvent>([&](PointerMoveEvent& e) { moves.push_back("other " + std::to_string(e.PointerId())); });
  inner->RegisterCallback<PointerCaptureEvent>([&](PointerCaptureEvent&) { captureLog.push_back("in"); });
  inner->RegisterCallback<PointerCaptureOutEvent>([&](PointerCaptureOutEvent&) { captureLog.push_back("out"); });

  inner->CapturePointer(1);
  EXPECT_TRUE(inner->HasPointerCapture(1));
  EXPECT_FALSE(inner->HasPointerCapture(0));
  PointerData touch;
  touch.pointerId = 1;
  // This point is over the other element, so a move reaching the inner one can be explained only
  // by the capture.
  touch.position = {250, 50};
  GetTestPanel().ProcessPointerMove(touch);
  PointerData mouse;
  mouse.pointerId = 0;
  mouse.position = {250, 50};
  GetTestPanel().ProcessPointerMove(mouse);
  EXPECT_EQ(moves, (std::vector<std::string>{"inner 1", "other 0"})) << "capture is per pointer";
  other->ReleasePointer(1);
  EXPECT_TRUE(inner->HasPointerCapture(1)) << "only the holder releases";
  inner->ReleasePointer(1);
  EXPECT_FALSE(inner->HasPointerCapture(1));
  // The same move as before now follows its position, as the capture is gone.
  GetTestPanel().ProcessPointerMove(touch);
  EXPECT_EQ(moves.back(), "other 1");
  EXPECT_EQ(captureLog, (std::vector<std::string>{"in", "out"}));
  // Leaving the panel drops the capture.
  inner->CapturePointer(2);
  // The holder's parent is removed, not the holder, so the capture must be dropped for the whole
  // detached branch.
  middle->RemoveFromHierarchy();
  EXPECT_EQ(GetTestPanel().CapturingElement(2), nullptr);
}

TEST_F(EventDispatchTest, ClickNeedsDownAndUpOnTheSameElementAndSkipsDisabledOnes) {
  auto button = AddChild<Button>(Root(), "button");
  button->Style().position = Position::Absolute;
  button->Style().left = 200.0f;
  button->Style().width = 80.0f;
  button->Style().height = 30.0f;
  UpdatePanel();
  int clicks = 0;
  button->Clicked().Add([&] { ++clicks; });
  // Presses at one point and releases at another with the same pointer data, so both belong to one
  // pointer.
  auto tap = [&](engine::Vector2 down, engine::Vector2 up) {
    PointerData d;
    d.position = down;
    GetTestPanel().ProcessPointerDown(d);
    d.position = up;
    GetTestPanel().ProcessPointerUp(d);
  };
  tap({210, 10}, {220, 20});
  EXPECT_EQ(clicks, 1);
  // The press is on the button and the release over the squares. No click results, and the capture
  // must not linger after it.
  tap({210, 10}, {10, 10});
  EXPECT_EQ(clicks, 1) << "released elsewhere";
  EXPECT_FALSE(button->HasPointerCapture(0)) << "the button released its capture";
  button->SetEnabled(false);
  tap({210, 10}, {220, 20});
  EXPECT_EQ(clicks, 1) << "disabled";
  button->SetEnabled(true);
  // Enabling again brings back the click with the listener registered at the start.
  tap({210, 10}, {220, 20});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventDispatchTest, FocusMovesWithEventsInOrder) {
  inner->SetFocusable(true);
  outer->SetFocusable(true);
  std::vector<std::string> focusLog;
  for (auto* e : {outer.get(), inner.get()}) {
    e->RegisterCallback<FocusOutEvent>([&, e](FocusOutEvent& evt) {
      // These events also pass through ancestors, so without the target check the outer element
      // would log the inner one's change as its own.
      if (evt.Target() == e) focusLog.push_back("out " + e->Name());
    });
    e->RegisterCallback<BlurEvent>([&, e](BlurEvent&) { focusLog.push_back("blur " + e->Name()); });
    e->RegisterCallback<FocusInEvent>([&, e](FocusInEvent& evt) {
      if (evt.Target() == e) focusLog.push_back("in " + e->Name());
    });
    e->RegisterCallback<FocusEvent>([&, e](FocusEvent&) { focusLog.push_back("focus " + e->Name()); });
  }
  inner->Focus();
  EXPECT_TRUE(inner->HasFocus());
  outer->Focus();
  // The element losing focus reports out and blur before the new one reports in and focus.
  EXPECT_EQ(focusLog, (std::vector<std::string>{"in inner", "focus inner", "out inner", "blur inner", "in outer",
                                                "focus outer"}));
  // A press moves the focus to the nearest focusable ancestor of the target.
  PressAt({10, 10});
  EXPECT_TRUE(inner->HasFocus());
  // Tab walks the focusable elements in document order, Shift+Tab back.
  GetTestPanel().ProcessKeyDown(KeyCode::Tab);
  // The document order is outer, inner. The inner element had the focus as the last one, so Tab
  // wraps round to the outer.
  EXPECT_TRUE(outer->HasFocus()) << "after the last one comes the first";
  GetTestPanel().ProcessKeyDown(KeyCode::Tab);
  EXPECT_TRUE(inner->HasFocus());
  GetTestPanel().ProcessKeyDown(KeyCode::Tab, 0, ModifierShift);
  EXPECT_TRUE(outer->HasFocus());
  // The focus has to be on the inner element first, or disabling it would show nothing.
  inner->Focus();
  inner->SetEnabled(false);
  EXPECT_EQ(GetTestPanel().FocusedElement(), nullptr) << "a disabled element gives the focus up";
}

TEST_F(EventDispatchTest, CallbacksUnregisterByIdOrByMember) {
  // A member callback has no id here; the pair of object and method identifies it when it is
  // removed.
  struct Handler {
    int count = 0;
    void OnDown(PointerDownEvent&) { ++count; }
  } handler;
  auto id = inner->RegisterCallback<PointerDownEvent>([&](PointerDownEvent&) { log.push_back("lambda"); });
  inner->RegisterCallback(&handler, &Handler::OnDown);
  PressAt({10, 10});
  EXPECT_EQ(handler.count, 1);
  EXPECT_TRUE(inner->UnregisterCallback(id));
  // The id is used up by the first removal, so a second attempt answers false.
  EXPECT_FALSE(inner->UnregisterCallback(id));
  EXPECT_TRUE(inner->UnregisterCallback(&handler, &Handler::OnDown));
  // Emptied so that the count below looks at the second press alone; the fixture's own callbacks
  // still log.
  log.clear();
  PressAt({10, 10});
  EXPECT_EQ(handler.count, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "lambda"), 0);
}

}  // namespace

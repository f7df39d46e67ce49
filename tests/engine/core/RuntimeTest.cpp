/*
 * Drives the engine frame by frame through the fixture and checks what runs, in which order and in
 * which frame: behaviour calls, coroutines, destruction, actions from other threads and frame
 * hooks. Recorder and Stepper write what happens to them into logs, which the tests compare with
 * the expected entries. Time moves only through Frames and Seconds, at 1/60 s a frame, so frame
 * numbers and waits are repeatable.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::MonoBehaviour;
using engine::Routine;

class RuntimeTest : public velmora::testing::EngineTest {};

// Records its lifecycle calls.
class Recorder : public MonoBehaviour {
 public:
  // Shared: the objects outlive the test body (the runtime ends after it).
  std::shared_ptr<std::vector<std::string>> log;
  std::string tag;
  int updates = 0;
  void Awake() override { Write("awake"); }
  void OnEnable() override { Write("enable"); }
  void Start() override { Write("start"); }
  void Update() override {
    ++updates;
    // Only the first Update is logged, which keeps the expected lists short however many frames
    // run; updates still counts them all.
    if (updates == 1) Write("update");
  }
  void LateUpdate() override {
    if (updates == 1) Write("late");
  }
  void OnDisable() override { Write("disable"); }
  void OnDestroy() override { Write("destroy"); }

 private:
  void Write(const std::string& what) {
    // A recorder added by a plain AddComponent has no log, and its calls are then ignored.
    if (log) log->push_back(tag + what);
  }
};

// Added inactive so the log can be wired before Awake.
using Log = std::shared_ptr<std::vector<std::string>>;
Log NewLog() { return std::make_shared<std::vector<std::string>>(); }

std::shared_ptr<Recorder> AddRecorder(const std::shared_ptr<GameObject>& object, const Log& log,
                                      std::string tag = "") {
  // Remembers the object's own flag, not the state of the hierarchy, so a child under an inactive
  // parent gets its own setting back.
  bool wasActive = object->ActiveSelf();
  object->SetActive(false);
  auto recorder = object->AddComponent<Recorder>();
  recorder->log = log;
  recorder->tag = std::move(tag);
  // Awake and OnEnable run inside this call when the object and its parents are active; otherwise
  // they wait for activation.
  object->SetActive(wasActive);
  return recorder;
}

TEST_F(RuntimeTest, LifecycleRunsInTheEngineOrder) {
  auto log = NewLog();
  auto object = GameObject::Create("thing");
  auto recorder = AddRecorder(object, log);
  EXPECT_EQ(*log, (std::vector<std::string>{"awake", "enable"}));
  Frames(2);
  // Disabling logs its entry now, so the destroy below adds no second one, and the third frame
  // brings no Update: updates stays at 2.
  recorder->SetEnabled(false);
  GameObject::Destroy(object);
  EXPECT_FALSE(object->IsDestroyed());  // at the end of the frame
  Frames(1);
  EXPECT_EQ(*log, (std::vector<std::string>{"awake", "enable", "start", "update", "late", "disable", "destroy"}));
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_TRUE(recorder->IsDestroyed());
  EXPECT_FALSE(engine::IsAlive(object));
  EXPECT_EQ(recorder->updates, 2);
}

TEST_F(RuntimeTest, ComponentOnInactiveObjectGetsNoCallsUntilActivated) {
  auto log = NewLog();
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  parent->SetActive(false);
  auto recorder = AddRecorder(child, log);
  Frames(3);
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(*log, (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

TEST_F(RuntimeTest, DestroyingAParentDestroysItsChildren) {
  auto log = NewLog();
  auto parent = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  child->GetTransform()->SetParent(parent->GetTransform());
  AddRecorder(parent, log, "p.");
  AddRecorder(child, log, "c.");
  log->clear();
  GameObject::DestroyImmediate(parent);
  EXPECT_TRUE(child->IsDestroyed());
  // Disabling goes from parent to child, destruction from child to parent.
  EXPECT_EQ(*log, (std::vector<std::string>{"p.disable", "c.disable", "c.destroy", "p.destroy"}));
  EXPECT_TRUE(Engine().GetScene().RootObjects().empty());
}

TEST_F(RuntimeTest, ADestroyCalledThisFrameIsPendingUntilTheFrameEnds) {
  auto object = GameObject::Create("going");
  auto delayed = GameObject::Create("later");
  EXPECT_FALSE(object->IsDestroyPending());
  GameObject::Destroy(object);
  GameObject::Destroy(delayed, 1.0f);
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_TRUE(object->IsDestroyPending());
  EXPECT_FALSE(delayed->IsDestroyPending()) << "a delayed destroy is not due this frame";
  Frames(1);
  EXPECT_TRUE(object->IsDestroyed());
  // Pending stays true once the object is destroyed, so it covers both states.
  EXPECT_TRUE(object->IsDestroyPending());
}

TEST_F(RuntimeTest, HierarchyQueriesFindInactiveObjectsOnlyWhenAsked) {
  auto root = GameObject::Create("root");
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  a->GetTransform()->SetParent(root->GetTransform());
  b->GetTransform()->SetParent(a->GetTransform());
  b->AddComponent<Recorder>();
  b->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(Engine().GetScene().FindObjectsOfType<Recorder>(true).size(), 1u);
  EXPECT_EQ(root->transform().Find("a/b")->GetGameObject(), b);
  EXPECT_EQ(GameObject::Find("b"), nullptr);  // inactive
  EXPECT_EQ(GameObject::Find("a"), a);
  b->GetTransform()->SetSiblingIndex(0);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
  // A parent cannot move under its own child.
  root->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(root->transform().ParentPtr(), nullptr);
  EXPECT_EQ(Console().Errors().size(), 1u);
}

TEST_F(RuntimeTest, TimeAdvancesOnlyWithFramesAndHonoursTheScale) {
  Frames(3);
  EXPECT_EQ(engine::Time::FrameCount(), 3);
  EXPECT_NEAR(engine::Time::UnscaledSinceStart(), 3.0 / 60.0, 1e-6);
  Engine().SetTimeScale(0.0);
  Seconds(1.0);
  // Three frames of 1/60 s give 0.05 s. At scale 0 the scaled clock stays there while the unscaled
  // one goes on to 1.05 s.
  EXPECT_NEAR(engine::Time::SinceStart(), 3.0 / 60.0, 1e-6);
  EXPECT_NEAR(Engine().UnscaledTime(), 1.0 + 3.0 / 60.0, 1e-9);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  auto start = Engine().Options().simulatedStartUtc;
  // The UTC clock follows unscaled time: 50 ms from the three frames plus 1000 ms.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::UtcNow() - start).count(), 1050);
}

// Its step entries have the form step@frame, so a test can check both the order of the steps and
// the frame each ran in.
class Stepper : public MonoBehaviour {
 public:
  std::vector<std::string> log;
  Routine Steps() {
    log.push_back("0@" + std::to_string(engine::Time::FrameCount()));
    co_yield nullptr;
    log.push_back("1@" + std::to_string(engine::Time::FrameCount()));
    co_yield engine::WaitForSeconds{0.5f};
    log.push_back("2@" + std::to_string(engine::Time::FrameCount()));
    co_yield Nested();
    log.push_back("4@" + std::to_string(engine::Time::FrameCount()));
  }
  Routine Nested() {
    log.push_back("3@" + std::to_string(engine::Time::FrameCount()));
    co_yield nullptr;
  }
  // Adds one per step, the first run included. count is held by reference, so it must outlive the
  // routine.
  Routine Forever(int& count) {
    while (true) {
      ++count;
      co_yield nullptr;
    }
  }
  Routine Throws() {
    // Yields first, so the throw happens in a later frame and not inside StartCoroutine.
    co_yield nullptr;
    throw std::runtime_error("routine failed");
  }
};

TEST_F(RuntimeTest, CoroutinesStepOncePerFrameThroughTheirWaits) {
  auto object = GameObject::Create("stepper");
  auto stepper = object->AddComponent<Stepper>();
  auto handle = stepper->StartCoroutine(stepper->Steps());
  // StartCoroutine runs the body up to its first yield, before any frame passes: step 0 in frame
  // 0.
  EXPECT_EQ(stepper->log, (std::vector<std::string>{"0@0"}));
  Frames(1);
  EXPECT_EQ(stepper->log.back(), "1@1");
  Seconds(0.49);
  // The 0.5 s wait began in frame 1, so 0.49 s later it still holds.
  EXPECT_EQ(stepper->log.size(), 2u);
  Frames(2);
  ASSERT_GE(stepper->log.size(), 4u);
  EXPECT_EQ(stepper->log[2].substr(0, 2), "2@");
  EXPECT_EQ(stepper->log[3], "3@" + stepper->log[2].substr(2));  // a nested routine starts at once
  Frames(2);
  EXPECT_EQ(stepper->log.size(), 5u);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RuntimeTest, ScaledWaitsPauseWithTheTimeScaleAndRealtimeWaitsDoNot) {
  auto stepper = GameObject::Create("s")->AddComponent<Stepper>();
  bool scaled = false;
  bool real = false;
  // The instruction is a by-value parameter, so the coroutine frame keeps its own copy; nothing is
  // captured, so the routine does not depend on the lambda object.
  auto wait = [](bool& flag, auto instruction) -> Routine {
    co_yield instruction;
    flag = true;
  };
  stepper->StartCoroutine(wait(scaled, engine::WaitForSeconds{0.2f}));
  stepper->StartCoroutine(wait(real, engine::WaitForSecondsRealtime{0.2f}));
  Engine().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Engine().SetTimeScale(1);
  Seconds(0.25);
  EXPECT_TRUE(scaled);
}

TEST_F(RuntimeTest, CoroutinesStopWithTheirObjectButNotWithTheBehaviour) {
  auto object = GameObject::Create("s");
  auto stepper = object->AddComponent<Stepper>();
  int count = 0;
  stepper->StartCoroutine(stepper->Forever(count));
  stepper->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(count, 3);  // disabling does not stop it
  object->SetActive(false);
  Frames(2);
  EXPECT_EQ(count, 3);
  object->SetActive(true);
  auto again = stepper->StartCoroutine(stepper->Forever(count));
  Frames(1);
  // The new routine adds one at its start and one in the frame: 3 + 2 = 5. Had the first routine
  // resumed on activation, the count would be higher.
  EXPECT_EQ(count, 5);
  GameObject::DestroyImmediate(object);
  Frames(3);
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(Engine().Coroutines().RunningCount(), 0u);
}

TEST_F(RuntimeTest, CoroutineStoppedByHandleAndFailuresLogged) {
  auto stepper = GameObject::Create("s")->AddComponent<Stepper>();
  int count = 0;
  auto handle = stepper->StartCoroutine(stepper->Forever(count));
  Frames(1);
  stepper->StopCoroutine(handle);
  Frames(2);
  EXPECT_EQ(count, 2);
  stepper->StartCoroutine(stepper->Throws());
  Frames(2);
  // The engine catches the exception and logs it, so it does not escape from Frames.
  ASSERT_EQ(Console().Errors().size(), 1u);
  EXPECT_NE(Console().Errors()[0].find("routine failed"), std::string::npos);
}

TEST_F(RuntimeTest, StartingACoroutineOnAnInactiveObjectIsAnError) {
  auto object = GameObject::Create("s");
  auto stepper = object->AddComponent<Stepper>();
  object->SetActive(false);
  int count = 0;
  // Calling Forever only creates the routine; its body has not begun, so count stays 0 when the
  // start is refused.
  EXPECT_FALSE(stepper->StartCoroutine(stepper->Forever(count)).Valid());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Console().Errors().size(), 1u);
}

TEST_F(RuntimeTest, DispatcherRunsActionsFromOtherThreadsInOrderOnTheMainThread) {
  std::vector<int> seen;
  std::atomic<bool> offMain{false};
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      // i is copied because the action runs after the loop has moved on; the references stay valid
      // because the frame runs within this test.
      engine::MainThreadDispatcher::EnqueueOnMainThread([&, i] {
        if (!engine::MainThreadDispatcher::IsMainThread()) offMain = true;
        seen.push_back(i);
      });
    }
  });
  worker.join();
  // seen needs no lock: the worker has only queued actions, and they touch it during Frames on
  // this thread.
  EXPECT_TRUE(seen.empty());
  Frames(1);
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(offMain);
}

TEST_F(RuntimeTest, FrameHooksRunInPhaseOrder) {
  std::vector<std::string> log;
  auto add = [&](engine::FramePhase phase, std::string name) {
    // name is copied, as the parameter ends with this call while the hook runs later.
    Engine().AddFrameHook(phase, [&log, name] { log.push_back(name); });
  };
  // The hooks are added out of phase order, so the log can match only if the phase decides and not
  // the registration.
  add(engine::FramePhase::EndOfFrame, "end");
  add(engine::FramePhase::Render, "render");
  add(engine::FramePhase::Input, "input");
  add(engine::FramePhase::EarlyUpdate, "early");
  add(engine::FramePhase::PreRender, "pre");
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "early", "pre", "render", "end"}));
}

}  // namespace

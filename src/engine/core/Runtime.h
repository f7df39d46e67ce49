#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/TimerQueue.h"

namespace engine {

class MonoBehaviour;
class Object;
class DataFolderLock;
class PreferencesStore;
class WorkerPool;

// Which clock drives the frame loop.
//  - Real: frames take the time they take (the application).
//  - Simulated: time advances only when frames are run, by the frame length
//    asked for; a 900 s wait costs no wall time (tests, headless runs).
enum class ClockMode { Simulated, Real };

// Work other engine layers plug into the frame, in frame order.
enum class FramePhase {
  Input,         // input devices are sampled
  EarlyUpdate,   // web requests and content loads are polled
  PreRender,     // after LateUpdate: layout and other per-frame engine work
  Render,        // the window draws
  EndOfFrame,    // after the end-of-frame coroutines
};

struct RuntimeOptions {
  ClockMode clock = ClockMode::Simulated;
  // Length of a simulated frame when none is given.
  double frameSeconds = 1.0 / 60.0;
  // Upper bound of a real frame's delta time (a long stall counts as this).
  double maximumDeltaTime = 1.0 / 3.0;
  // Folders; empty ones are resolved as Application describes.
  std::filesystem::path persistentDataPath;
  std::filesystem::path temporaryCachePath;
  std::filesystem::path assetsPath;
  std::filesystem::path generatedAssetsPath;
  // The simulated clock's wall-clock start and its local offset from UTC.
  std::chrono::system_clock::time_point simulatedStartUtc =
      std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{9};
  int simulatedUtcOffsetMinutes = 0;
  // Claims the data folder for this process (DataFolderLock) before the
  // preferences are read. When another process holds it, the runtime starts
  // anyway but reports DataFolderInUse() and writes no preferences, so that
  // the caller can say so and end without touching the folder.
  bool claimDataFolder = false;
};

// The engine: owns the frame loop, the clocks, timers and frame waits, the
// scene, the component registry, coroutines and the preferences store. One
// runtime is current at a time (Runtime::Current()); tests create one per
// test, with the simulated clock.
//
// One frame, in order:
//   1. the clock advances (delta time, scaled and unscaled time, frame count);
//   2. Input hooks;
//   3. actions posted to the main thread and continuations of Yield();
//   4. EarlyUpdate hooks;
//   5. Start of components not started yet, then Update of every live one;
//   6. due timers (Delay, CancelAfter) and the coroutines whose wait is over;
//   7. LateUpdate; PreRender and Render hooks;
//   8. end-of-frame coroutines, EndOfFrame hooks;
//   9. objects marked for destruction are destroyed.
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  static Runtime& Current();
  static bool HasCurrent();

  const RuntimeOptions& Options() const { return options_; }
  ClockMode Clock() const { return options_.clock; }

  // --- frame loop ---
  // One frame; delta time 0 means the simulated frame length (or, on the real
  // clock, the time since the previous frame).
  void RunFrame(double deltaSeconds = 0.0);
  void RunFrames(int count, double deltaSeconds = 0.0);
  // Runs frames until `seconds` of unscaled time have passed; the last frame
  // is shortened so that exactly that much time passes.
  void AdvanceSeconds(double seconds, double deltaSeconds = 0.0);
  // Runs frames until the predicate holds (tested before each frame) or
  // `limitSeconds` of unscaled time have passed. Answers whether it held.
  bool RunUntil(const std::function<bool()>& predicate, double limitSeconds = 10.0, double deltaSeconds = 0.0);
  // Runs frames until quit is requested or `maxFrames` frames ran (-1: no
  // limit). On the real clock frames are paced by the Render hooks (the
  // window's vsync) or, without any, to `targetFrameRate`. Returns the number
  // of frames run.
  std::int64_t Run(std::int64_t maxFrames = -1, double targetFrameRate = 60.0);

  void RequestQuit();
  bool IsQuitRequested() const { return quitRequested_; }
  Event<>& Quitting() { return quitting_; }

  // --- time ---
  double DeltaTime() const { return deltaTime_ * timeScale_; }
  double UnscaledDeltaTime() const { return deltaTime_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double Time() const { return scaledTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  double RealtimeSinceStartup() const;
  std::int64_t FrameCount() const { return frameCount_; }
  std::chrono::system_clock::time_point UtcNow() const;
  // Local wall-clock time, as a time point whose fields read as local time.
  std::chrono::system_clock::time_point LocalNow() const;
  int UtcOffsetMinutes() const;

  // --- scheduling ---
  TimerQueue& Timers() { return timers_; }
  // Runs the action in the next frame (step 3).
  void PostNextFrame(std::function<void()> action);
  EventToken AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(FramePhase phase, EventToken token);
  bool HasFrameHooks(FramePhase phase) const;

  // --- scene and components ---
  Scene& GetScene() { return scene_; }
  CoroutineScheduler& Coroutines() { return coroutines_; }
  void QueueDestroy(std::shared_ptr<Object> object, float delaySeconds);
  std::size_t LiveBehaviourCount() const;

  // --- application state ---
  PreferencesStore& Prefs() { return *prefs_; }
  // The worker threads of this runtime (started on first use; stopped at
  // shutdown before the last main-thread actions run).
  WorkerPool& Workers();
  bool HasFocus() const { return hasFocus_; }
  // Tells every behaviour the application gained or lost focus / paused.
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);

  // Another process holds the data folder (claimDataFolder); nothing is
  // written to it then.
  bool DataFolderInUse() const { return dataFolderInUse_; }

  // Resolved folders.
  const std::filesystem::path& PersistentDataPath() const { return persistentDataPath_; }
  const std::filesystem::path& TemporaryCachePath() const { return temporaryCachePath_; }
  const std::filesystem::path& AssetsPath() const { return assetsPath_; }
  const std::filesystem::path& GeneratedAssetsPath() const { return generatedAssetsPath_; }

  // Called by behaviours.
  void RegisterBehaviour(MonoBehaviour* behaviour);
  void UnregisterBehaviour(MonoBehaviour* behaviour);
  void QueueStart(MonoBehaviour* behaviour);
  std::uint64_t Generation() const { return generation_; }

 private:
  void ResolveFolders();
  void ClaimDataFolder();
  // Calls `call` on every live behaviour; a throwing call is logged.
  void ForEachLiveBehaviour(const std::function<void(MonoBehaviour&)>& call);
  void RunStarts();
  void RunUpdates(bool late);
  void RunHooks(FramePhase phase);
  void RunDestroyQueue();
  void CompactBehaviours();
  void Shutdown();

  RuntimeOptions options_;
  std::uint64_t generation_;
  std::filesystem::path persistentDataPath_, temporaryCachePath_, assetsPath_, generatedAssetsPath_;

  double deltaTime_ = 0.0;
  double timeScale_ = 1.0;
  double scaledTime_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  std::chrono::steady_clock::time_point realStart_;
  std::chrono::steady_clock::time_point lastRealFrame_;
  bool quitRequested_ = false;
  bool hasFocus_ = true;
  bool inFrame_ = false;

  TimerQueue timers_;
  std::vector<std::function<void()>> nextFrame_;
  Event<> hooks_[5];
  Event<> quitting_;
  Scene scene_;
  CoroutineScheduler coroutines_;
  std::vector<MonoBehaviour*> behaviours_;
  std::size_t behaviourHoles_ = 0;
  std::vector<std::weak_ptr<MonoBehaviour>> pendingStarts_;
  std::vector<std::shared_ptr<Object>> destroyQueue_;
  std::vector<std::pair<double, std::shared_ptr<Object>>> delayedDestroys_;
  std::unique_ptr<DataFolderLock> dataFolderLock_;
  bool dataFolderInUse_ = false;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace engine

/*
 * Drives the engine from construction to shutdown. RunFrame is the core: it advances the clocks,
 * then runs hooks, posted actions, component calls, timers, coroutines and destruction in a fixed
 * order, and the other run methods are loops around it. Components are held as raw pointers in a
 * registry whose slots are nulled on removal and closed up only at the end of a frame, so indices
 * hold still while updates run. Work queues are moved out before they are run, so work queued
 * meanwhile lands in a fresh list. Exceptions from hooks, updates and posted actions are logged,
 * and the frame goes on.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/core/WorkerPool.h"

namespace engine {

namespace {

Runtime* current = nullptr;
// Starts at 1 and grows with each construction, so runtimes created one after another in a process
// have different generations.
std::atomic<std::uint64_t> nextGeneration{1};

// Unset and empty variables both give an empty path, which callers take as "try the next source".
std::filesystem::path EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

constexpr const char* kPreferencesFileName = "preferences.json";

}  // namespace

// The order matters: folders are resolved before the claim, which locks the resolved data folder,
// and the claim comes before the preferences store, which turns read-only when another process
// holds the folder. The cache folder is not created in that case either.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), generation_(nextGeneration++) {
  if (current != nullptr) throw std::logic_error("Only one engine runtime can exist at a time.");
  current = this;
  Application::ResetOverrides();
  Screen::Reset();
  MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
  MainThreadDispatcher::Clear();
  ResolveFolders();
  realStart_ = lastRealFrame_ = std::chrono::steady_clock::now();
  if (options_.claimDataFolder) ClaimDataFolder();
  if (!dataFolderInUse_) {
    std::error_code ec;
    std::filesystem::create_directories(temporaryCachePath_, ec);
  }
  prefs_ = std::make_unique<PreferencesStore>(persistentDataPath_ / kPreferencesFileName);
  if (dataFolderInUse_) prefs_->SetReadOnly();
}

// The current pointer is cleared last, so quit handlers, canceled waits and destroy handlers run
// by Shutdown can still reach Runtime::Current().
Runtime::~Runtime() {
  Shutdown();
  workers_.reset();
  current = nullptr;
}

// Created on first use; Shutdown relies on a null pointer here to mean there are no workers to
// stop.
WorkerPool& Runtime::Workers() {
  if (!workers_) workers_ = std::make_unique<WorkerPool>();
  return *workers_;
}

Runtime& Runtime::Current() {
  if (current == nullptr) throw std::logic_error("No engine runtime exists.");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

// Each folder takes the first non-empty source: the option, then the environment, then a default.
// With only HOME set, to /home/u, the base for the data folder is /home/u/.local/share. The cache
// default is derived from the data path, so that one has to be settled first.
void Runtime::ResolveFolders() {
  persistentDataPath_ = options_.persistentDataPath;
  if (persistentDataPath_.empty()) persistentDataPath_ = EnvPath("VELMORA_DATA_DIR");
  if (persistentDataPath_.empty()) {
    auto xdg = EnvPath("XDG_DATA_HOME");
    if (xdg.empty()) {
      auto home = EnvPath("HOME");
      xdg = home.empty() ? std::filesystem::temp_directory_path() : home / ".local" / "share";
    }
    persistentDataPath_ = xdg / "velmora";
  }
  temporaryCachePath_ = options_.temporaryCachePath;
  if (temporaryCachePath_.empty()) temporaryCachePath_ = persistentDataPath_ / "cache";
  assetsPath_ = options_.assetsPath;
  if (assetsPath_.empty()) assetsPath_ = EnvPath("VELMORA_ASSETS");
  if (assetsPath_.empty()) assetsPath_ = BuildPaths::DefaultAssetsDir();
  generatedAssetsPath_ = options_.generatedAssetsPath;
  if (generatedAssetsPath_.empty()) generatedAssetsPath_ = EnvPath("VELMORA_GENERATED_ASSETS");
  if (generatedAssetsPath_.empty()) generatedAssetsPath_ = BuildPaths::DefaultGeneratedAssetsDir();
  std::error_code ec;
  // A failure is logged rather than thrown, so construction continues without the folder.
  std::filesystem::create_directories(persistentDataPath_, ec);
  if (ec) Debug::LogError("Cannot create the data folder " + persistentDataPath_.string() + ": " + ec.message());
}

void Runtime::ClaimDataFolder() {
  dataFolderLock_ = std::make_unique<DataFolderLock>(persistentDataPath_);
  switch (dataFolderLock_->GetState()) {
    case DataFolderLock::State::Held: break;
    case DataFolderLock::State::InUse: dataFolderInUse_ = true; break;
    case DataFolderLock::State::Unlockable:
      // A folder that cannot carry the lock (a read-only share) is used
      // without it.
      Debug::LogWarning("The data folder cannot be claimed for this process (" + dataFolderLock_->Error() +
                        "); another start on it is not kept out");
      break;
  }
}

// The simulated value is fixed within a frame. The real one keeps moving during a frame and
// ignores the delta limit, so after a long stall it runs ahead of UnscaledTime().
double Runtime::RealtimeSinceStartup() const {
  if (options_.clock == ClockMode::Simulated) return unscaledTime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
}

// Simulated wall time follows unscaled time, so the time scale does not affect it: a start at
// 09:00:00 and 90 s of frames read 09:01:30.
std::chrono::system_clock::time_point Runtime::UtcNow() const {
  if (options_.clock == ClockMode::Real) return std::chrono::system_clock::now();
  return options_.simulatedStartUtc +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(unscaledTime_));
}

int Runtime::UtcOffsetMinutes() const {
  if (options_.clock == ClockMode::Simulated) return options_.simulatedUtcOffsetMinutes;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving: 19800 gives 330 minutes.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::chrono::system_clock::time_point Runtime::LocalNow() const {
  return UtcNow() + std::chrono::minutes(UtcOffsetMinutes());
}

void Runtime::PostNextFrame(std::function<void()> action) {
  if (action) nextFrame_.push_back(std::move(action));
}

EventToken Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  // The phase's numeric value is the index into hooks_, so a new FramePhase needs a larger array.
  // A token belongs to its phase's event and must be removed with the same phase.
  return hooks_[static_cast<int>(phase)].Add(std::move(hook));
}

void Runtime::RemoveFrameHook(FramePhase phase, EventToken token) { hooks_[static_cast<int>(phase)].Remove(token); }

bool Runtime::HasFrameHooks(FramePhase phase) const { return !hooks_[static_cast<int>(phase)].Empty(); }

// Catching here lets the later steps of the frame run after a hook throws.
void Runtime::RunHooks(FramePhase phase) {
  try {
    hooks_[static_cast<int>(phase)].Invoke();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

void Runtime::RunFrame(double deltaSeconds) {
  // Thrown before any state changes, so the outer frame's flag and clocks stay as they were.
  if (inFrame_) throw std::logic_error("RunFrame was called from inside a frame.");
  inFrame_ = true;
  double delta = deltaSeconds;
  if (delta <= 0.0) {
    if (options_.clock == ClockMode::Real) {
      auto now = std::chrono::steady_clock::now();
      delta = std::chrono::duration<double>(now - lastRealFrame_).count();
      lastRealFrame_ = now;
      // With the default limit of 1/3 s, a stall of 2 s advances the clocks by 1/3 s only.
      delta = std::clamp(delta, 0.0, options_.maximumDeltaTime);
    } else {
      delta = options_.frameSeconds;
    }
  }
  deltaTime_ = delta;
  unscaledTime_ += delta;
  // Only scaled time feels the time scale: at scale 0.5, a delta of 0.02 adds 0.02 to unscaled
  // time and 0.01 to scaled time.
  scaledTime_ += delta * timeScale_;
  ++frameCount_;

  RunHooks(FramePhase::Input);
  MainThreadDispatcher::Drain();
  // Taken out before running, so an action that posts another one defers it to the next frame
  // instead of looping within this one.
  auto posted = std::move(nextFrame_);
  nextFrame_.clear();
  for (auto& action : posted) {
    try {
      action();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  RunHooks(FramePhase::EarlyUpdate);
  RunStarts();
  RunUpdates(false);
  // Timers run on unscaled time. The small margin keeps rounding in the summed deltas from pushing
  // a timer that is due now into the next frame.
  timers_.RunDue(unscaledTime_ + 1e-9);
  coroutines_.StepFrame(frameCount_, scaledTime_, RealtimeSinceStartup());
  RunUpdates(true);
  RunHooks(FramePhase::PreRender);
  RunHooks(FramePhase::Render);
  coroutines_.StepEndOfFrame(frameCount_, scaledTime_, RealtimeSinceStartup());
  RunHooks(FramePhase::EndOfFrame);
  // Destruction waits until hooks and coroutines are done, and compaction follows it so that slots
  // freed here are counted at once.
  RunDestroyQueue();
  CompactBehaviours();
  inFrame_ = false;
}

void Runtime::RunFrames(int count, double deltaSeconds) {
  for (int i = 0; i < count; ++i) RunFrame(deltaSeconds);
}

// Advancing 0.1 s in steps of 0.04 runs frames of 0.04, 0.04 and 0.02. The margin in the loop test
// also keeps a remainder of zero from reaching RunFrame, which would take it as a request for the
// default length.
void Runtime::AdvanceSeconds(double seconds, double deltaSeconds) {
  double step = deltaSeconds > 0.0 ? deltaSeconds : options_.frameSeconds;
  double end = unscaledTime_ + seconds;
  while (unscaledTime_ + 1e-9 < end) RunFrame(std::min(step, end - unscaledTime_));
}

bool Runtime::RunUntil(const std::function<bool()>& predicate, double limitSeconds, double deltaSeconds) {
  double end = unscaledTime_ + limitSeconds;
  // The predicate is tested before the limit, so one that turns true in the last frame still
  // counts, and a limit of 0 tests it once without running a frame.
  while (!predicate()) {
    if (unscaledTime_ + 1e-9 >= end) return false;
    RunFrame(deltaSeconds);
  }
  return true;
}

std::int64_t Runtime::Run(std::int64_t maxFrames, double targetFrameRate) {
  std::int64_t frames = 0;
  // 60 frames per second give about 16.7 ms, so a frame that took 5 ms sleeps about 11.7 ms. A
  // rate of zero or less gives no budget and no sleep.
  auto frameBudget = std::chrono::duration<double>(targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0);
  // Quit is looked at between frames: the frame that requests it is finished and counted.
  while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
    auto start = std::chrono::steady_clock::now();
    RunFrame();
    ++frames;
    if (options_.clock == ClockMode::Real && !HasFrameHooks(FramePhase::Render)) {
      auto spent = std::chrono::steady_clock::now() - start;
      if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
  }
  return frames;
}

void Runtime::RequestQuit() { quitRequested_ = true; }

void Runtime::ForEachLiveBehaviour(const std::function<void(MonoBehaviour&)>& call) {
  // Iterates over a copy, because a callback may register components and reallocate the registry;
  // those newcomers are not called in this pass.
  auto list = behaviours_;
  for (auto* behaviour : list) {
    if (behaviour && behaviour->IsLive()) {
      try {
        call(*behaviour);
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    }
  }
}

void Runtime::SetApplicationFocus(bool focused) {
  // Set before the callbacks, so a handler that asks HasFocus() sees the new state.
  hasFocus_ = focused;
  ForEachLiveBehaviour([focused](MonoBehaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

void Runtime::SetApplicationPause(bool paused) {
  ForEachLiveBehaviour([paused](MonoBehaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void Runtime::RegisterBehaviour(MonoBehaviour* behaviour) {
  // The index lets UnregisterBehaviour find the slot without a search; CompactBehaviours rewrites
  // it whenever entries move.
  behaviour->registryIndex_ = behaviours_.size();
  behaviour->runtimeGeneration_ = generation_;
  behaviours_.push_back(behaviour);
}

void Runtime::UnregisterBehaviour(MonoBehaviour* behaviour) {
  auto index = behaviour->registryIndex_;
  // The slot must still hold this behaviour. After Shutdown has emptied the registry, or on a
  // second call, the index is out of range and nothing is touched.
  if (index < behaviours_.size() && behaviours_[index] == behaviour) {
    // Nulled rather than erased, so a RunUpdates pass in progress neither skips nor repeats a
    // neighbour.
    behaviours_[index] = nullptr;
    ++behaviourHoles_;
  }
  behaviour->registryIndex_ = static_cast<std::size_t>(-1);
}

std::size_t Runtime::LiveBehaviourCount() const {
  return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                                [](MonoBehaviour* b) { return b && b->IsLive(); }));
}

void Runtime::QueueStart(MonoBehaviour* behaviour) {
  // Needs a behaviour already owned by a shared_ptr. The queue keeps a weak reference, so waiting
  // for Start does not keep a component alive.
  pendingStarts_.push_back(std::static_pointer_cast<MonoBehaviour>(behaviour->shared_from_this()));
}

void Runtime::RunStarts() {
  // Starts may add components that need starting too: they start next frame.
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& weak : pending) {
    auto behaviour = weak.lock();
    // An entry that fails these tests is dropped from the queue, not carried over to the next
    // frame.
    if (behaviour && !behaviour->IsDestroyed() && behaviour->IsLive() && !behaviour->HasStarted()) {
      behaviour->RunStart();
    }
  }
}

void Runtime::RunUpdates(bool late) {
  // The count is fixed up front and each slot is read by index, since an update may append
  // components and reallocate the vector. Appended ones are not visited in this pass.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    MonoBehaviour* behaviour = behaviours_[i];
    if (!behaviour || !behaviour->IsLive() || !behaviour->HasStarted()) continue;
    try {
      if (late) {
        behaviour->LateUpdate();
      } else {
        behaviour->Update();
      }
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
}

void Runtime::QueueDestroy(std::shared_ptr<Object> object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    // The delay counts scaled time: 2 s asked for at time 10 falls due at 12, and it stands still
    // while the time scale is 0.
    delayedDestroys_.emplace_back(scaledTime_ + delaySeconds, std::move(object));
  } else {
    destroyQueue_.push_back(std::move(object));
  }
}

void Runtime::RunDestroyQueue() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->first <= scaledTime_ + 1e-9) {
      destroyQueue_.push_back(std::move(it->second));
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy handlers may destroy more objects: keep going until none is left.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    // The batch holds shared references, so its objects outlive their handlers even if other
    // owners let go. An object queued twice is destroyed once, thanks to the IsDestroyed test. If
    // 64 rounds are not enough, the rest stays queued for the next frame.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& object : batch) {
      if (!object->IsDestroyed()) {
        try {
          object->DestroyNow();
        } catch (...) {
          Debug::LogException(std::current_exception());
        }
      }
      object->destroyQueued_ = false;
    }
  }
}

void Runtime::CompactBehaviours() {
  // Compacts only when at least half the slots are holes, which spreads the cost of copying: of 10
  // slots, 4 holes are left alone and 5 trigger it.
  if (behaviourHoles_ == 0 || behaviourHoles_ * 2 < behaviours_.size()) return;
  std::vector<MonoBehaviour*> compacted;
  compacted.reserve(behaviours_.size() - behaviourHoles_);
  for (auto* behaviour : behaviours_) {
    if (behaviour) {
      behaviour->registryIndex_ = compacted.size();
      compacted.push_back(behaviour);
    }
  }
  behaviours_.swap(compacted);
  behaviourHoles_ = 0;
}

void Runtime::Shutdown() {
  ForEachLiveBehaviour([](MonoBehaviour& behaviour) { behaviour.OnApplicationQuit(); });
  try {
    quitting_.Invoke();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
  // End every pending wait: dropping a delay's or a frame wait's callback
  // completes its task as canceled, which lets the awaiting coroutines unwind
  // while the scene still exists. Unwinding may start new waits; repeat.
  auto cancelWaits = [this] {
    // The round limit ends the loop even if unwinding code keeps starting new waits.
    for (int round = 0; round < 32; ++round) {
      auto timers = timers_.TakeAll();
      auto posted = std::move(nextFrame_);
      nextFrame_.clear();
      if (timers.empty() && posted.empty()) break;
      // Clearing the moved-out lists is what drops the callbacks. New waits then go into the
      // members, and the next round picks them up.
      timers.clear();
      posted.clear();
    }
  };
  cancelWaits();
  // Running jobs finish (a file write completes), queued ones are dropped;
  // the drain below delivers what they handed back.
  if (workers_) workers_->Stop();
  MainThreadDispatcher::Drain();
  // Saved after the drain, so preference changes made by the last callbacks are written too.
  if (prefs_) prefs_->Save();
  // Coroutines go before the scene, so none is left in the scheduler when its components are
  // destroyed.
  coroutines_.Clear();
  scene_.DestroyAll();
  destroyQueue_.clear();
  delayedDestroys_.clear();
  pendingStarts_.clear();
  // Destroying the scene may have started new waits or coroutines, so both are cleared once more.
  cancelWaits();
  coroutines_.Clear();
  MainThreadDispatcher::Clear();
  // Emptied after the scene is gone, since components being destroyed may still unregister by
  // index.
  behaviours_.clear();
}

}  // namespace engine

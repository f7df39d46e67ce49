/*
 * Turns changes of the enabled flag and of the object's active state into lifecycle callbacks, and
 * tracks the coroutines a behaviour has started. RefreshActiveState is the hub: it registers the
 * behaviour, runs Awake, then compares the wanted state with live_ to choose between OnEnable and
 * OnDisable. The flags change before the callbacks they guard, so a callback that re-enters these
 * methods finds the new state and is not run twice.
 */
#include "engine/core/MonoBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Logs whatever the callback throws, so the caller's remaining steps still run, such as stopping
// coroutines after a throwing OnDisable.
template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActiveState();
}

bool Behaviour::IsActiveAndEnabled() const {
  auto* owner = GameObjectPtr();
  return enabled_ && owner && owner->ActiveInHierarchy() && !IsDestroyed();
}

MonoBehaviour::MonoBehaviour() = default;

MonoBehaviour::~MonoBehaviour() {
  // A behaviour whose recorded generation differs from the current runtime's does not touch that
  // runtime's registry.
  if (Runtime::HasCurrent() && Runtime::Current().Generation() == runtimeGeneration_) {
    Runtime::Current().UnregisterBehaviour(this);
  }
}

void MonoBehaviour::RefreshActiveState() {
  auto* owner = GameObjectPtr();
  if (!owner || IsDestroyed()) return;
  // Both fields still hold their initial values, so the behaviour registers here even when its
  // object is inactive.
  if (registryIndex_ == static_cast<std::size_t>(-1) && runtimeGeneration_ == 0) {
    Runtime::Current().RegisterBehaviour(this);
  }
  if (!owner->ActiveInHierarchy()) StopAllCoroutines();
  if (owner->ActiveInHierarchy() && !awoken_) {
    awoken_ = true;
    Guarded([this] { Awake(); });
    // Awake may destroy this behaviour; OnEnable must not follow then.
    if (IsDestroyed()) return;
  }
  // Worked out after Awake, which may itself have changed the enabled flag or the object's active
  // state.
  bool wanted = awoken_ && IsEnabled() && owner->ActiveInHierarchy();
  if (wanted && !live_) {
    live_ = true;
    Guarded([this] { OnEnable(); });
    if (!started_ && !IsDestroyed()) Runtime::Current().QueueStart(this);
  } else if (!wanted && live_) {
    live_ = false;
    Guarded([this] { OnDisable(); });
  }
}

void MonoBehaviour::RunStart() {
  started_ = true;
  Guarded([this] { Start(); });
}

void MonoBehaviour::OnDestroying() {
  if (live_) {
    live_ = false;
    Guarded([this] { OnDisable(); });
  }
  StopAllCoroutines();
  if (awoken_) Guarded([this] { OnDestroy(); });
  // OnDestroy may have started coroutines of its own, hence the second pass.
  StopAllCoroutines();
  if (Runtime::HasCurrent() && Runtime::Current().Generation() == runtimeGeneration_) {
    Runtime::Current().UnregisterBehaviour(this);
  }
}

CoroutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
  auto* owner = GameObjectPtr();
  if (!routine.Valid()) return {};
  if (IsDestroyed() || !owner || !owner->ActiveInHierarchy()) {
    Debug::LogError("Coroutine '" + GetName() + "' could not be started because its object is inactive.");
    return {};
  }
  auto& runtime = Runtime::Current();
  // Forget coroutines that ended, so the list does not grow.
  std::erase_if(coroutines_, [](const auto& weak) {
    auto state = weak.lock();
    return !state || state->finished;
  });
  auto state = runtime.Coroutines().Start(this, std::move(routine), runtime.FrameCount(), runtime.Time(),
                                          runtime.RealtimeSinceStartup());
  // A routine that ended before its first wait needs no entry.
  if (!state->finished) coroutines_.push_back(state);
  return CoroutineHandle(state);
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& handle) {
  if (!handle.Valid() || !Runtime::HasCurrent()) return;
  if (handle.State()->owner != this) return;
  Runtime::Current().Coroutines().Stop(handle.State());
}

void MonoBehaviour::StopAllCoroutines() {
  if (coroutines_.empty() || !Runtime::HasCurrent()) return;
  // The loop walks a local list, so a change to coroutines_ during Stop cannot invalidate the
  // iteration.
  auto list = std::move(coroutines_);
  coroutines_.clear();
  for (auto& weak : list) {
    if (auto state = weak.lock()) Runtime::Current().Coroutines().Stop(state);
  }
}

std::size_t MonoBehaviour::RunningCoroutineCount() const {
  std::size_t count = 0;
  for (const auto& weak : coroutines_) {
    auto state = weak.lock();
    if (state && !state->finished) ++count;
  }
  return count;
}

}  // namespace engine

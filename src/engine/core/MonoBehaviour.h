#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component that can be switched on and off.
class Behaviour : public Component {
 public:
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

 private:
  bool enabled_ = true;
};

// A scripted component: the engine calls its lifecycle methods in this order:
// Awake (when its object is first active), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), Update and
// LateUpdate (every frame while active and enabled), OnDisable, OnDestroy
// (when destroyed, only when Awake ran). A component on an inactive object
// gets no calls at all.
//
// Coroutines run on a behaviour: StartCoroutine runs the routine at once up to
// its first wait; the engine steps it once per frame after that. They stop
// when stopped by handle, when the behaviour is destroyed, or when its object
// is deactivated (disabling the behaviour alone does not stop them).
class MonoBehaviour : public Behaviour {
 public:
  MonoBehaviour();
  ~MonoBehaviour() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Starts a routine on this behaviour. On an inactive object the routine
  // does not start: an error is logged and an empty handle returned.
  CoroutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();
  std::size_t RunningCoroutineCount() const;

  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }
  // True between OnEnable and OnDisable.
  bool IsLive() const { return live_; }

 protected:
  void RefreshActiveState() override;
  void OnDestroying() override;

 private:
  friend class Runtime;
  void RunStart();

  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
  std::uint64_t runtimeGeneration_ = 0;
  std::vector<std::weak_ptr<detail::CoroutineState>> coroutines_;
};

}  // namespace engine

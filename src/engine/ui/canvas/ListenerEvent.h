#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace engine::canvas {

// The listener list of a canvas widget event (a button's click, a field's
// value change): AddListener with a function (removed by its token) or an
// object and member function (removed by the same pair), RemoveAllListeners.
template <class... Args>
class ListenerEvent {
 public:
  EventToken AddListener(std::function<void(Args...)> listener) { return event_.Add(std::move(listener)); }
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    event_.Add(target, method);
  }
  bool RemoveListener(EventToken token) { return event_.Remove(token); }
  template <class T>
  bool RemoveListener(T* target, void (T::*method)(Args...)) {
    return event_.Remove(target, method);
  }
  void RemoveAllListeners() { event_.Clear(); }
  std::size_t GetListenerCount() const { return event_.Count(); }
  void Invoke(Args... args) const { event_.Invoke(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace engine::canvas

#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Identifies one handler added to an Event with a function object.
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {

// The identity of a (target, member function) handler, so that the same pair
// can be removed again the way a delegate is removed from an event.
struct MemberKey {
  const void* target = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};
  bool valid = false;

  template <class T, class M>
  static MemberKey Of(const T* target, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "unsupported member pointer size");
    MemberKey key;
    key.target = static_cast<const void*>(target);
    std::memcpy(key.method.data(), &method, sizeof(M));
    key.valid = true;
    return key;
  }
  bool operator==(const MemberKey& other) const {
    return valid && other.valid && target == other.target && method == other.method;
  }
};

struct EventStateBase {
  virtual ~EventStateBase() = default;
  virtual bool RemoveById(std::uint64_t id) = 0;
};

}  // namespace detail

// Removes its handler from the event when destroyed (or on Reset). Outliving
// the event is safe: the subscription then does nothing.
class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  EventSubscription(EventSubscription&& other) noexcept { *this = std::move(other); }
  EventSubscription& operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::move(other.state_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~EventSubscription() { Reset(); }

  void Reset() {
    if (id_ != 0) {
      if (auto state = state_.lock()) state->RemoveById(id_);
      id_ = 0;
    }
    state_.reset();
  }
  bool Active() const { return id_ != 0 && !state_.expired(); }

 private:
  std::weak_ptr<detail::EventStateBase> state_;
  std::uint64_t id_ = 0;
};

// Multicast event with the semantics of a C#-style event:
//  - adding the same handler twice makes it run twice; one removal drops one
//    (the most recently added match);
//  - raising works on a snapshot, so handlers may add or remove handlers (their
//    own included) while it runs; a handler removed during a raise still runs
//    in that raise, one added runs from the next raise on;
//  - handlers run synchronously in the order they were added; an exception
//    from a handler propagates to the raiser and skips the remaining handlers.
// The handler list is guarded by a mutex, so adding and removing from other
// threads is safe; handlers run on the thread that raises.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a function object; the token removes exactly this handler.
  EventToken Add(Handler handler) { return EventToken{state_->Push(std::move(handler), {})}; }

  // Adds a member function of an object; it is removed again by the same pair.
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    state_->Push([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); },
                 detail::MemberKey::Of(target, method));
  }
  template <class T>
  void Add(const T* target, void (T::*method)(Args...) const) {
    state_->Push([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); },
                 detail::MemberKey::Of(target, method));
  }

  bool Remove(EventToken token) { return token && state_->RemoveById(token.id); }
  template <class T>
  bool Remove(T* target, void (T::*method)(Args...)) {
    return state_->RemoveByKey(detail::MemberKey::Of(target, method));
  }
  template <class T>
  bool Remove(const T* target, void (T::*method)(Args...) const) {
    return state_->RemoveByKey(detail::MemberKey::Of(target, method));
  }

  // Adds a handler that is removed when the returned subscription goes away.
  [[nodiscard]] EventSubscription Subscribe(Handler handler) {
    auto id = state_->Push(std::move(handler), {});
    return EventSubscription(std::weak_ptr<detail::EventStateBase>(state_), id);
  }

  void Invoke(Args... args) const {
    auto snapshot = state_->Snapshot();
    for (const auto& entry : snapshot) entry->handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  // Raises the event with each handler on its own: an exception from one is
  // handed to `onError` and the remaining handlers still run.
  template <class OnError>
  void InvokeEach(OnError&& onError, Args... args) const {
    auto snapshot = state_->Snapshot();
    for (const auto& entry : snapshot) {
      try {
        entry->handler(args...);
      } catch (...) {
        onError(std::current_exception());
      }
    }
  }

  std::size_t Count() const { return state_->Count(); }
  bool Empty() const { return Count() == 0; }
  void Clear() { state_->Clear(); }

 private:
  struct Entry {
    std::uint64_t id;
    detail::MemberKey key;
    Handler handler;
  };

  struct State final : detail::EventStateBase {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<const Entry>> entries;
    std::uint64_t nextId = 1;

    std::uint64_t Push(Handler handler, detail::MemberKey key) {
      std::lock_guard lock(mutex);
      auto id = nextId++;
      entries.push_back(std::make_shared<const Entry>(Entry{id, key, std::move(handler)}));
      return id;
    }
    bool RemoveById(std::uint64_t id) override {
      std::lock_guard lock(mutex);
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if ((*it)->id == id) {
          entries.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    }
    bool RemoveByKey(const detail::MemberKey& key) {
      std::lock_guard lock(mutex);
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if ((*it)->key == key) {
          entries.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    }
    std::vector<std::shared_ptr<const Entry>> Snapshot() const {
      std::lock_guard lock(mutex);
      return entries;
    }
    std::size_t Count() const {
      std::lock_guard lock(mutex);
      return entries.size();
    }
    void Clear() {
      std::lock_guard lock(mutex);
      entries.clear();
    }
  };

  std::shared_ptr<State> state_;
};

}  // namespace engine

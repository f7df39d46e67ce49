/*
 * Cancellation runs through one shared state: a source sets its flag, tokens read the flag and add
 * callbacks, and registrations keep a weak reference and an id to take their callback out again.
 * The mutex guards the list and the ids, but callbacks run outside it, so they may register,
 * remove or cancel in turn. Timers and links also hold the state weakly and reach it directly, not
 * through the source object, which may have moved or gone by then.
 */
#include "engine/core/CancellationToken.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {

std::uint64_t CancellationState::Add(std::function<void()> callback) {
  std::lock_guard lock(mutex);
  // Ids start at 1, which leaves 0 free to mean an empty registration.
  auto id = nextId++;
  callbacks.emplace_back(id, std::move(callback));
  return id;
}

void CancellationState::Remove(std::uint64_t id) {
  std::lock_guard lock(mutex);
  auto it = std::find_if(callbacks.begin(), callbacks.end(), [id](const auto& entry) { return entry.first == id; });
  if (it != callbacks.end()) callbacks.erase(it);
}

bool CancellationState::Cancel() {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> toRun;
  {
    // Flag and list change under one lock, so of several concurrent calls exactly one gets the
    // callbacks and the rest return false.
    std::lock_guard lock(mutex);
    if (cancelled.exchange(true)) return false;
    toRun.swap(callbacks);
  }
  // These callbacks have left the list, so disposing a registration from now on neither stops its
  // callback nor waits for it.
  for (auto it = toRun.rbegin(); it != toRun.rend(); ++it) {
    try {
      it->second();
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  }
  return true;
}

}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // The callback held until now must be unregistered first, or it would stay listed with nobody
    // knowing its id.
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (id_ != 0) {
    if (auto state = state_.lock()) state->Remove(id_);
    id_ = 0;
  }
  state_.reset();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  if (state_->cancelled.load()) {
    callback();
    return {};
  }
  auto id = state_->Add(std::move(callback));
  // Cancellation may have happened between the test and the add: the
  // callback list was swapped out then, so run it here.
  if (state_->cancelled.load()) {
    std::function<void()> late;
    {
      std::lock_guard lock(state_->mutex);
      auto it = std::find_if(state_->callbacks.begin(), state_->callbacks.end(),
                             [id](const auto& entry) { return entry.first == id; });
      // An entry still listed was added after the swap; a missing one was already taken by Cancel.
      // Either way the callback runs once.
      if (it != state_->callbacks.end()) {
        late = std::move(it->second);
        state_->callbacks.erase(it);
      }
    }
    if (late) late();
    return {};
  }
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(int milliseconds) : CancellationTokenSource() {
  CancelAfter(milliseconds);
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : state_(std::move(other.state_)),
      links_(std::move(other.links_)),
      timer_(std::move(other.timer_)),
      disposed_(other.disposed_) {
  // The moved-from source gets a fresh state, so Token() still yields a usable token, but it
  // counts as disposed and its Cancel does nothing.
  other.state_ = std::make_shared<detail::CancellationState>();
  other.disposed_ = true;
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
    links_ = std::move(other.links_);
    timer_ = std::move(other.timer_);
    disposed_ = other.disposed_;
    other.state_ = std::make_shared<detail::CancellationState>();
    other.disposed_ = true;
  }
  return *this;
}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
  return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource source;
  std::weak_ptr<detail::CancellationState> weak = source.state_;
  for (const auto& token : tokens) {
    // A token cancelled earlier runs the callback inside Register and so cancels the new source at
    // once, which makes further links pointless.
    if (source.IsCancellationRequested()) break;
    source.links_.push_back(token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel();
    }));
  }
  return source;
}

void CancellationTokenSource::Cancel() {
  if (disposed_ || !state_) return;
  timer_.Cancel();
  // A callback may end the life of this source's owner (and of the source):
  // hold the state locally and touch no member afterwards.
  auto state = state_;
  state->Cancel();
}

void CancellationTokenSource::CancelAfter(int milliseconds) {
  if (disposed_) return;
  timer_.Cancel();
  if (milliseconds <= 0) {
    Cancel();
    return;
  }
  std::weak_ptr<detail::CancellationState> weak = state_;
  auto& runtime = Runtime::Current();
  // The timer queue is given a time in seconds: 1500 milliseconds add 1.5 to the present unscaled
  // time.
  timer_ = runtime.Timers().Schedule(runtime.UnscaledTime() + milliseconds / 1000.0, [weak] {
    if (auto state = weak.lock()) state->Cancel();
  });
}

void CancellationTokenSource::Dispose() {
  if (disposed_) return;
  // The state is kept, so tokens already handed out go on answering as before.
  disposed_ = true;
  timer_.Cancel();
  links_.clear();
}

}  // namespace engine

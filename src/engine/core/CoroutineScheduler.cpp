/*
 * Runs coroutines as stacks of nested routines: Start makes a state and advances it at once, then
 * each Step pass asks IsWaitOver about the listed states and resumes the ready ones through
 * Advance. Advance stores what the top routine yielded as the state's wait, which later passes
 * read. Ending or stopping a state marks it finished, and Compact drops its entry after the pass,
 * so indices stay valid meanwhile. Due times are absolute, so callers must pass the same two
 * clocks on each call.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

using detail::CoroutineState;

std::shared_ptr<CoroutineState> CoroutineScheduler::Start(MonoBehaviour* owner, Routine routine, std::int64_t frame,
                                                          double scaledTime, double realTime) {
  auto state = std::make_shared<CoroutineState>();
  state->id = nextId_++;
  state->owner = owner;
  state->stack.push_back(std::move(routine));
  running_.push_back(state);
  // The state is listed before its first step, so coroutines started from within that step line up
  // behind it.
  Advance(state, frame, scaledTime, realTime);
  return state;
}

void CoroutineScheduler::Stop(const std::shared_ptr<CoroutineState>& state) {
  if (!state || state->finished) return;
  state->finished = true;
  // A routine cannot be destroyed while its own code executes, so for a running one only the flag
  // is set; the loop in Advance ends on it and Finish clears the stack.
  if (!state->running) state->stack.clear();
}

bool CoroutineScheduler::IsWaitOver(CoroutineState& state, std::int64_t frame, double scaledTime, double realTime,
                                    bool endOfFrame) const {
  if (state.finished || state.running) return false;
  // Tested before the once-a-frame rule: a coroutine stepped in frame 7 that then yields
  // WaitForEndOfFrame is resumed again at the end of frame 7.
  if (std::holds_alternative<WaitForEndOfFrame>(state.wait)) return endOfFrame;
  if (endOfFrame) return false;
  if (state.steppedFrame == frame) return false;  // at most one step a frame
  return std::visit(
      [&](auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, detail::NextFrameWait>) {
          return true;
        } else if constexpr (std::is_same_v<W, detail::ScaledWait>) {
          // The small tolerance absorbs rounding, so a due time of 0.30000000000000004 is met by a
          // clock of 0.3.
          return scaledTime + 1e-9 >= state.dueTime;
        } else if constexpr (std::is_same_v<W, detail::RealtimeWait>) {
          return realTime + 1e-9 >= state.dueTime;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          // An empty predicate counts as a finished wait, as do a null instruction and a null
          // handle below, so the coroutine goes on instead of hanging.
          return !wait.predicate || wait.predicate();
        } else if constexpr (std::is_same_v<W, WaitWhile>) {
          return !wait.predicate || !wait.predicate();
        } else if constexpr (std::is_same_v<W, detail::CustomWait>) {
          return !wait.instruction || !wait.instruction->KeepWaiting();
        } else if constexpr (std::is_same_v<W, detail::HandleWait>) {
          return !wait.other || wait.other->finished;
        } else {
          return false;
        }
      },
      state.wait);
}

void CoroutineScheduler::Advance(const std::shared_ptr<CoroutineState>& state, std::int64_t frame, double scaledTime,
                                 double realTime) {
  state->running = true;
  state->steppedFrame = frame;
  while (!state->finished && !state->stack.empty()) {
    // Fetched anew on each turn, since pushing or popping a routine changes which one is on top.
    auto handle = state->stack.back().GetHandle();
    handle.resume();
    auto& promise = handle.promise();
    if (promise.error) {
      auto error = promise.error;
      promise.error = nullptr;
      Debug::LogException(error);
      // An exception ends the whole stack; it is logged and not passed on to the parent routine.
      state->finished = true;
      break;
    }
    if (handle.done()) {
      state->stack.pop_back();
      continue;  // the parent routine goes on at once
    }
    auto yielded = std::move(promise.yielded);
    promise.yielded = detail::NextFrameWait{};
    if (auto* nested = std::get_if<Routine>(&yielded)) {
      state->stack.push_back(std::move(*nested));
      continue;  // a nested routine starts at once
    }
    std::visit(
        [&](auto& wait) {
          using W = std::decay_t<decltype(wait)>;
          if constexpr (!std::is_same_v<W, Routine>) {
            // Seconds become an absolute time: at 10.0 a wait of 0.5 is due at 10.5.
            if constexpr (std::is_same_v<W, detail::ScaledWait>) state->dueTime = scaledTime + wait.seconds;
            if constexpr (std::is_same_v<W, detail::RealtimeWait>) state->dueTime = realTime + wait.seconds;
            state->wait = std::move(wait);
          }
        },
        yielded);
    break;
  }
  state->running = false;
  if (state->stack.empty()) state->finished = true;
  if (state->finished) Finish(*state);
}

void CoroutineScheduler::Finish(CoroutineState& state) {
  state.finished = true;
  state.stack.clear();
  // Replacing the wait releases whatever it held, such as a predicate's captures, even if someone
  // still keeps the state.
  state.wait = detail::NextFrameWait{};
}

void CoroutineScheduler::StepFrame(std::int64_t frame, double scaledTime, double realTime) {
  Step(frame, scaledTime, realTime, false);
}

void CoroutineScheduler::StepEndOfFrame(std::int64_t frame, double scaledTime, double realTime) {
  Step(frame, scaledTime, realTime, true);
}

void CoroutineScheduler::Step(std::int64_t frame, double scaledTime, double realTime, bool endOfFrame) {
  stepping_ = true;
  // Coroutines started during this pass wait for the next one.
  const std::size_t count = running_.size();
  // Indexing survives a Start that reallocates the list, and the second bound covers a Clear that
  // empties it during the pass.
  for (std::size_t i = 0; i < count && i < running_.size(); ++i) {
    // This copy keeps the state alive through Advance even if the list lets go of it.
    auto state = running_[i];
    if (IsWaitOver(*state, frame, scaledTime, realTime, endOfFrame)) Advance(state, frame, scaledTime, realTime);
  }
  stepping_ = false;
  Compact();
}

std::size_t CoroutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const auto& state) { return !state->finished; }));
}

void CoroutineScheduler::Compact() {
  // Erasing during a pass would shift later entries under the index in Step and skip one.
  if (stepping_) return;
  for (auto& state : running_) {
    if (state->finished && !state->running) state->stack.clear();
  }
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](const auto& state) { return state->finished && !state->running; }),
                 running_.end());
}

void CoroutineScheduler::Clear() {
  // The list is moved out first, so destructors of routine locals that call back in do not touch
  // the vector being walked.
  auto all = std::move(running_);
  running_.clear();
  for (auto& state : all) {
    state->finished = true;
    state->stack.clear();
  }
}

}  // namespace engine

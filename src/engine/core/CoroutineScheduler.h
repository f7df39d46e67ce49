#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Steps the running coroutines of the runtime. A coroutine's first step runs
// inside Start; after that it is stepped at most once per frame, when what it
// waits for has happened, in the order the coroutines were started.
class CoroutineScheduler {
 public:
  std::shared_ptr<detail::CoroutineState> Start(MonoBehaviour* owner, Routine routine, std::int64_t frame,
                                                double scaledTime, double realTime);
  // Stops a coroutine: its routines are destroyed now, or right after its
  // current step when it is the one running.
  void Stop(const std::shared_ptr<detail::CoroutineState>& state);

  // Steps every coroutine whose wait is over (all but end-of-frame waits).
  void StepFrame(std::int64_t frame, double scaledTime, double realTime);
  // Steps the coroutines waiting for the end of the frame.
  void StepEndOfFrame(std::int64_t frame, double scaledTime, double realTime);

  std::size_t RunningCount() const;
  // Destroys every coroutine without stepping it (runtime shutdown).
  void Clear();

 private:
  void Step(std::int64_t frame, double scaledTime, double realTime, bool endOfFrame);
  bool IsWaitOver(detail::CoroutineState& state, std::int64_t frame, double scaledTime, double realTime,
                  bool endOfFrame) const;
  // Resumes the coroutine until it waits again or ends.
  void Advance(const std::shared_ptr<detail::CoroutineState>& state, std::int64_t frame, double scaledTime,
               double realTime);
  void Finish(detail::CoroutineState& state);
  void Compact();

  std::vector<std::shared_ptr<detail::CoroutineState>> running_;
  std::uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace engine

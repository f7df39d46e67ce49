/*
 * Orders the preference writes of the main thread and a worker. SaveSoon raises a flag, which
 * EndOfFrame turns into a numbered copy for a worker to save, while SaveNow takes the next number
 * and writes on the calling thread. Both write under the gate's mutex and record their number
 * there.
 */
#include "engine/core/PreferencesSaver.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/PreferencesStore.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/WorkerPool.h"

namespace engine {

namespace {

// What the main thread and the writing worker share.
struct WriteGate {
  std::mutex mutex;
  std::uint64_t written = 0;  // the newest request that reached the file
  std::atomic<std::uint64_t> writes{0};
};

struct SaverState {
  // Shared ownership lets a posted job go on using the gate after this state is gone.
  std::shared_ptr<WriteGate> gate = std::make_shared<WriteGate>();
  std::uint64_t sequence = 0;
  bool requested = false;

  void EndOfFrame();
};

SaverState& State() { return RuntimeLocal<SaverState>::Get(FramePhase::EndOfFrame, &SaverState::EndOfFrame); }

void SaverState::EndOfFrame() {
  if (!requested) return;
  requested = false;
  auto& runtime = Runtime::Current();
  auto& prefs = runtime.Prefs();
  // Save clears the failed-load mark on the store it runs on, so this one must run on the
  // runtime's store and not on a copy.
  if (prefs.LoadFailed()) {
    PreferencesSaver::SaveNow();
    return;
  }
  auto copy = std::make_shared<PreferencesStore>(prefs);
  const std::uint64_t number = ++sequence;
  runtime.Workers().Post([gate = gate, copy, number] {
    std::lock_guard lock(gate->mutex);
    // If SaveNow, as number 2, got the lock before copy 1, written is 2 and the older copy is
    // dropped.
    if (gate->written >= number) return;
    if (copy->Save()) gate->writes.fetch_add(1);
    gate->written = number;
  });
}

}  // namespace

void PreferencesSaver::SaveSoon() {
  if (!Runtime::HasCurrent()) return;
  State().requested = true;
}

bool PreferencesSaver::SaveNow() {
  if (!Runtime::HasCurrent()) return false;
  auto& state = State();
  state.requested = false;
  const std::uint64_t number = ++state.sequence;
  std::lock_guard lock(state.gate->mutex);
  const bool saved = Runtime::Current().Prefs().Save();
  if (saved) state.gate->writes.fetch_add(1);
  state.gate->written = number;
  return saved;
}

bool PreferencesSaver::IsSavePending() { return Runtime::HasCurrent() && State().requested; }

std::uint64_t PreferencesSaver::WriteCount() { return Runtime::HasCurrent() ? State().gate->writes.load() : 0; }

}  // namespace engine

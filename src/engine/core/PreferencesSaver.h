#pragma once

#include <cstdint>

namespace engine {

// Saves the current runtime's preferences without holding up a frame.
//
// SaveSoon asks for a save: at the end of the frame the preferences are
// copied on the main thread and a worker (WorkerPool) writes the copy as
// PreferencesStore::Save does (temporary file, fsync, rename, mode 0600).
// Every request made before then shares that one write. SaveNow writes at
// once on the main thread; PlayerPrefs::Save goes through it. Writes are
// ordered: a worker's copy taken before a later write is dropped instead of
// putting older values over newer ones. The runtime writes the preferences a
// last time when it shuts down, after a running write has ended.
//
// A preferences file that could not be read is kept aside by a main-thread
// save (PreferencesStore keeps it as ".corrupt"); a copy never does that.
class PreferencesSaver {
 public:
  static void SaveSoon();
  // False (and an error on the console) when the file cannot be written.
  static bool SaveNow();
  // Whether a SaveSoon waits for the end of the frame.
  static bool IsSavePending();
  // Writes of this runtime's preferences file so far (tests, benchmarks).
  static std::uint64_t WriteCount();
};

}  // namespace engine

/*
 * Follows a preference save from the request on the main thread, through the copy taken at the end
 * of the frame, to the file write on a worker thread. The tests read the file through a separate
 * store, so they see what is on disk and not the values in memory. Steps are ordered with frames,
 * worker waits and a gate.
 */
#include "engine/core/PreferencesSaver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/WorkerPool.h"
#include "support/EngineTest.h"

namespace {

using engine::PlayerPrefs;
using engine::PreferencesSaver;

class PreferencesSaverTest : public velmora::testing::EngineTest {
 protected:
  std::filesystem::path File() { return Engine().Prefs().File(); }
  // What a new start would read from the file now.
  int Stored(std::string_view key) { return engine::PreferencesStore(File()).GetInt(key, -1); }
};

TEST_F(PreferencesSaverTest, SavesOfAFrameShareOneWriteMadeOffTheMainThread) {
  // Writes are counted from this baseline, since a static counter may already hold others.
  const auto before = PreferencesSaver::WriteCount();
  for (int value = 1; value <= 3; ++value) {
    PlayerPrefs::SetInt("count", value);
    PreferencesSaver::SaveSoon();
  }
  EXPECT_EQ(Stored("count"), -1) << "nothing is written during the frame";
  Frames(1);
  // The frame only hands the copy over; the file has the value once the worker is done.
  Engine().Workers().WaitIdle();
  EXPECT_EQ(Stored("count"), 3);
  EXPECT_EQ(PreferencesSaver::WriteCount(), before + 1);
  EXPECT_FALSE(PreferencesSaver::IsSavePending());

  PlayerPrefs::SetInt("count", 4);
  PreferencesSaver::SaveSoon();
  RestartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("count"), 4) << "a shutdown writes what was still waiting";
}

TEST_F(PreferencesSaverTest, AnOlderCopyNeverOverwritesANewerSave) {
  // Both worker threads busy, so the copy of the end of the frame waits.
  std::promise<void> gate;
  // A shared_future can be copied into each blocking task, so one set_value frees them all.
  std::shared_future<void> release = gate.get_future().share();
  std::atomic<int> started = 0;
  auto& pool = Engine().Workers();
  for (std::size_t i = 0; i < pool.ThreadCount(); ++i) {
    pool.Post([release, &started] {
      ++started;
      release.wait();
    });
  }
  while (started.load() < static_cast<int>(pool.ThreadCount())) std::this_thread::yield();
  PlayerPrefs::SetInt("count", 1);
  PreferencesSaver::SaveSoon();
  Frames(1);
  ASSERT_EQ(pool.QueuedCount(), 1u) << "the copy with count 1 waits for a thread";
  PlayerPrefs::SetInt("count", 2);
  // This direct save writes 2 while the copy with 1 is still queued; that late copy must not reach
  // the file.
  ASSERT_TRUE(PlayerPrefs::Save());
  gate.set_value();
  SettleWorkers();
  EXPECT_EQ(Stored("count"), 2);
}

TEST_F(PreferencesSaverTest, AFailedWriteIsAnErrorOnTheConsoleAndTheValuesStayInMemory) {
  ASSERT_TRUE(std::filesystem::remove_all(DataDir() / "data") > 0);
  // With a regular file in the folder's place, nothing can be created below it.
  ASSERT_TRUE(engine::files::WriteAtomically(DataDir() / "data", "a file where the data folder should be"));
  PlayerPrefs::SetInt("count", 5);
  PreferencesSaver::SaveSoon();
  Frames(1);
  SettleWorkers();
  EXPECT_TRUE(Console().Contains("Preferences could not be saved"));
  EXPECT_EQ(PlayerPrefs::GetInt("count"), 5);
  std::filesystem::remove(DataDir() / "data");
}

}  // namespace

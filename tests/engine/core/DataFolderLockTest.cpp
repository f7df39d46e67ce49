#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

// A child process that takes the folder's lock as the program does, says so
// through a pipe, and waits to be killed.
pid_t StartHolder(const fs::path& folder) {
  const std::string lockFile = (folder / DataFolderLock::kFileName).string();
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    char answer = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  bool locked = pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
  ::close(ready[0]);
  if (pid > 0 && !locked) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

TEST(DataFolderLockTest, OneHolderAtATimeAndAKilledHolderKeepsNobodyOut) {
  velmora::testing::TempDir folder("velmora-lock");
  {
    DataFolderLock first(folder.Path());
    ASSERT_EQ(first.GetState(), DataFolderLock::State::Held) << first.Error();
    DataFolderLock second(folder.Path());
    EXPECT_EQ(second.GetState(), DataFolderLock::State::InUse);
  }
  // Given back with the holder.
  EXPECT_TRUE(DataFolderLock(folder.Path()).Held());

  // Another process holds it until it is killed; the kernel then frees it.
  pid_t holder = StartHolder(folder.Path());
  ASSERT_GT(holder, 0);
  EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), DataFolderLock::State::InUse);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(DataFolderLock(folder.Path()).Held());

  // A folder that cannot be reached is said so, not taken for one in use.
  DataFolderLock missing(folder.Path() / "missing");
  EXPECT_EQ(missing.GetState(), DataFolderLock::State::Unlockable);
  EXPECT_NE(missing.Error().find("missing"), std::string::npos);
}

class DataFolderClaimTest : public velmora::testing::EngineTest {};

// A runtime on a folder that another holder has starts, reads the
// preferences and writes nothing, not even at shutdown.
TEST_F(DataFolderClaimTest, ARuntimeOnAFolderInUseReadsButNeverWrites) {
  engine::PlayerPrefs::SetString("language", "ru");
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  const auto data = Engine().PersistentDataPath();
  const auto before = engine::files::ReadAllText(data / "preferences.json");
  options_.claimDataFolder = true;
  RestartEngine();
  EXPECT_FALSE(Engine().DataFolderInUse()) << "nobody else holds it";

  pid_t holder = -1;
  {
    // The fixture's runtime gives the folder back before the other holder takes it.
    options_.claimDataFolder = false;
    RestartEngine();
    holder = StartHolder(data);
    ASSERT_GT(holder, 0);
    options_.claimDataFolder = true;
    RestartEngine();
  }
  EXPECT_TRUE(Engine().DataFolderInUse());
  EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "ru");
  engine::PlayerPrefs::SetString("language", "en");
  EXPECT_FALSE(engine::PlayerPrefs::Save());
  options_.claimDataFolder = false;
  RestartEngine();  // the shutdown of the runtime that found the folder in use
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(engine::files::ReadAllText(data / "preferences.json"), before);
}

}  // namespace

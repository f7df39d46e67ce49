#include "engine/core/Files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

// What the folder held at each sync of a watched folder: the watched file's
// content at that moment.
struct FolderSyncWatch {
  std::mutex lock;
  bool active = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path file;
  std::vector<std::string> seen;
} gWatch;

}  // namespace

// Every fsync of this test program passes here: a sync of the watched folder
// notes what the watched file holds at that moment, then the sync is done.
extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  static Sync real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    std::lock_guard guard(gWatch.lock);
    if (gWatch.active && info.st_dev == gWatch.device && info.st_ino == gWatch.inode) {
      gWatch.seen.push_back(engine::files::ReadAllText(gWatch.file).value_or("<missing>"));
    }
  }
  return real(fd);
}

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FolderEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(FilesTest, AWriteSyncsTheFolderOnceTheNewFileIsInPlace) {
  velmora::testing::TempDir dir("velmora-files");
  const auto file = dir / "settings.json";
  ASSERT_TRUE(engine::files::WriteAtomically(file, "old"));
  struct stat folder {};
  ASSERT_EQ(::stat(dir.Path().c_str(), &folder), 0);
  {
    std::lock_guard guard(gWatch.lock);
    gWatch.seen.clear();
    gWatch.active = true;
    gWatch.device = folder.st_dev;
    gWatch.inode = folder.st_ino;
    gWatch.file = file;
  }
  std::string error;
  EXPECT_TRUE(engine::files::WriteAtomically(file, "new", &error)) << error;
  std::lock_guard guard(gWatch.lock);
  gWatch.active = false;
  // The rename came first: the folder was synced with the new file in it.
  EXPECT_EQ(gWatch.seen, std::vector<std::string>{"new"});
}

TEST(FilesTest, WritersOfOneFileNeverShareATemporaryFile) {
  velmora::testing::TempDir dir("velmora-files");
  const auto file = dir / "preferences.json";
  // A file another writer is filling beside it, under the name a fixed
  // temporary name would take: this write leaves it alone.
  const auto other = fs::path(file.string() + ".tmp");
  std::ofstream(other) << "another writer's half";
  ASSERT_TRUE(engine::files::WriteAtomically(file, "mine"));
  EXPECT_EQ(engine::files::ReadAllText(other), "another writer's half");
  EXPECT_EQ(engine::files::ReadAllText(file), "mine");
  fs::remove(other);

  // Two threads writing the same file over and over: every write succeeds
  // and the file always holds one writer's whole text.
  const std::string a(256 * 1024, 'a');
  const std::string b(192 * 1024, 'b');
  std::atomic<int> failures{0};
  std::atomic<int> torn{0};
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 40; ++i) {
      if (!engine::files::WriteAtomically(file, text)) ++failures;
      auto now = engine::files::ReadAllText(file);
      if (!now || (*now != a && *now != b)) ++torn;
    }
  };
  std::thread first(writer, std::cref(a));
  std::thread second(writer, std::cref(b));
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  // Nothing is left beside the file.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<fs::path>{"preferences.json"});
}

TEST(FilesTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  velmora::testing::TempDir dir("velmora-files");
  const auto file = dir / "cache.json";
  ASSERT_TRUE(engine::files::WriteAtomically(file, "kept", nullptr, 0600));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The target is a folder: the rename fails.
  const auto folder = dir / "taken";
  fs::create_directories(folder / "inside");
  std::string error;
  EXPECT_FALSE(engine::files::WriteAtomically(folder, "lost", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::files::ReadAllText(file), "kept");
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<fs::path>{"cache.json", "taken"}));
}

}  // namespace

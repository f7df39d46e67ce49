/*
 * Downloads scripted answers from a local HTTP server through DownloadHandlerFile and checks what
 * is on disk afterwards. The tests script a path on Server(), point a request's handler at one
 * destination file, send it and run frames while the body arrives. They then compare the request's
 * result with the folder's contents, because the listing shows what a read of the destination
 * cannot: whether a temporary file was left beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Files.h"
#include "engine/web/DownloadHandlerFile.h"
#include "engine/web/WebRequest.h"
#include "support/WebTest.h"

namespace {

using engine::DownloadHandlerFile;
using engine::WebRequest;
using engine::WebRequestResult;
using velmora::testing::LocalHttpServer;
using velmora::testing::ScriptedReply;
using namespace std::chrono_literals;

constexpr std::size_t kTwentyMegabytes = 20 * 1024 * 1024;

class DownloadHandlerFileTest : public velmora::testing::WebTest {
 protected:
  std::filesystem::path Folder() const { return DataDir() / "downloads"; }
  std::filesystem::path Destination() const { return Folder() / "installer.bin"; }

  // With the error_code overload a folder that doesn't exist yields an empty list instead of an
  // exception, so an empty answer means "no folder" as well as "nothing in it".
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) names.push_back(entry.path().filename());
    return names;
  }

  WebRequest FileRequest(const std::string& path) {
    auto request = WebRequest::Get(Server().Url(path));
    request.SetDownloadHandler(std::make_shared<DownloadHandlerFile>(Destination()));
    return request;
  }
};

TEST_F(DownloadHandlerFileTest, LargeDownloadLandsWholeWithProgressThatNeverGoesBack) {
  // 20 MiB in pieces of 512 KiB makes 40 pieces, which gives the frames time to sample progress
  // between them.
  Server().On("GET", "/big", ScriptedReply::Bytes(kTwentyMegabytes).Streamed(512 * 1024, 2ms));
  auto request = FileRequest("/big");
  auto task = request.SendAsync();

  std::vector<float> progress;
  ASSERT_TRUE(UntilReal(
      [&] {
        progress.push_back(request.DownloadProgress());
        return task.IsCompleted();
      },
      60));
  progress.push_back(request.DownloadProgress());

  ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
  EXPECT_EQ(request.DownloadedBytes(), kTwentyMegabytes);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // A progress that jumped straight from 0 to 1 would also count as sorted; this asks for at least
  // one sample from the middle.
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.1f && p < 0.9f; }));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(request.Data().empty());  // nothing kept in memory
  auto content = engine::files::ReadAllText(Destination());
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(content->size(), kTwentyMegabytes);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 20 MiB strings on a mismatch.
  EXPECT_TRUE(*content == LocalHttpServer::PatternBytes(kTwentyMegabytes));
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"installer.bin"});
}

TEST_F(DownloadHandlerFileTest, AbortHalfwayLeavesNothingBehind) {
  Server().On("GET", "/big", ScriptedReply::Bytes(kTwentyMegabytes).Streamed(256 * 1024, 10ms));
  auto request = FileRequest("/big");
  auto task = request.SendAsync();
  // 0.3 of 80 pieces is 24, so most of the body is still to come when the abort is made.
  ASSERT_TRUE(UntilReal([&] { return request.DownloadProgress() >= 0.3f; }, 60));
  EXPECT_FALSE(FilesInFolder().empty());  // the temporary file is being written

  request.Abort();
  // No frame runs between Abort and these checks, so both the task's completion and the removal of
  // the temporary file have to happen inside the call.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(request.Error(), "Request aborted");
  EXPECT_LT(request.DownloadProgress(), 1.0f);
  EXPECT_TRUE(FilesInFolder().empty());
}

// A failed download never replaces what is already there.
TEST_F(DownloadHandlerFileTest, FailuresKeepTheExistingFileAndRemoveTheTemporaryOne) {
  Server().On("GET", "/missing", ScriptedReply::Status(404, "not here"));
  Server().On("GET", "/cut", ScriptedReply::Bytes(100000).DropAfter(5000));
  for (const char* path : {"/missing", "/cut"}) {
    SCOPED_TRACE(path);
    // Written anew on each pass, so the second path doesn't depend on what the first one left.
    ASSERT_TRUE(engine::files::WriteAtomically(Destination(), "previous version"));
    auto request = FileRequest(path);
    auto task = request.SendAsync();
    Await(task);
    EXPECT_NE(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(engine::files::ReadAllText(Destination()), "previous version");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"installer.bin"});
  }
}

TEST_F(DownloadHandlerFileTest, EmptyAnswerMakesAnEmptyFileAndUnwritableFolderIsDataProcessingError) {
  Server().On("GET", "/empty", ScriptedReply::Status(200));
  auto request = FileRequest("/empty");
  auto task = request.SendAsync();
  Await(task);
  EXPECT_EQ(request.Result(), WebRequestResult::Success);
  // A missing file reads as no value, which is not equal to "", so this tells an empty file from
  // none.
  EXPECT_EQ(engine::files::ReadAllText(Destination()), "");

  // The destination's parent is a file: nothing can be created there.
  auto blocked = WebRequest::Get(Server().Url("/empty"));
  // This half relies on the first: the empty download above created the file that now stands where
  // a folder would be needed.
  blocked.SetDownloadHandler(std::make_shared<DownloadHandlerFile>(Destination() / "inside.bin"));
  auto blockedTask = blocked.SendAsync();
  Await(blockedTask);
  EXPECT_EQ(blocked.Result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(blocked.Error().find("inside.bin"), std::string::npos) << blocked.Error();
}

}  // namespace

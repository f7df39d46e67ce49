/*
 * Runs a RemoteImageCache against a scripted local web server, a recording log and a backend
 * choice with a fixed address. A request goes through normalising the reference, then memory, then
 * disk, then a download whose result is kept in both. Pictures under "media:" take a path of their
 * own: they carry the user's bearer, lie in a separate folder and are forgotten when the session
 * changes. Caches made in one test share the disk folder but not their memory, so a second cache
 * stands for a restart. Disk work runs on workers, so tests await the task or settle the workers
 * before looking at files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "backend/support/BackendDoubles.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/scene/ImageCodec.h"
#include "learning/RemoteImageCache.h"
#include "support/WebTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora::learning {
namespace {

using velmora::testing::FixedTokenProvider;
using velmora::testing::RecordingLog;
using velmora::testing::ScriptedReply;

// Joins base and path exactly as given, so the base must not end in a slash when the path begins
// with one. Selecting a base finishes at once and changes nothing.
class BackendAt final : public IServerChoice {
 public:
  // The parameter hides the member of the same name: inside the parentheses base is the parameter,
  // which is moved from.
  explicit BackendAt(std::string base) : base(std::move(base)) {}
  std::string BuildUrl(std::string_view path) override { return base + std::string(path); }
  std::string GetApiBaseUrl() override { return base; }
  std::string BaseUrl() override { return base; }
  bool IsInPrimaryRegion() override { return true; }
  bool IsBaseUrlPinned() override { return true; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }
  std::string base;
};

ScriptedReply PngReply(std::string body);

// Three by two pixels, so a width of 3 identifies the picture after decoding. Tests compare files
// with a fresh call, which relies on the encoder giving the same bytes for the same texture.
std::string Png() {
  engine::Texture2D texture(3, 2);
  auto bytes = engine::ImageCodec::EncodeToPNG(texture);
  return std::string(bytes.begin(), bytes.end());
}

ScriptedReply PngReply(std::string body) {
  ScriptedReply reply;
  reply.body = std::move(body);
  reply.contentType = "image/png";
  return reply;
}

class RemoteImageCacheTest : public velmora::testing::WebTest {
 protected:
  // An empty backend means the test server. Each call starts with empty memory over the same disk
  // folder.
  std::shared_ptr<RemoteImageCache> MakeCache(std::string backend = {}) {
    return std::make_shared<RemoteImageCache>(log_, tokens_,
                                              std::make_shared<BackendAt>(backend.empty() ? Server().BaseUrl() : backend));
  }
  // Null stands for a failed or cancelled task as well as for one that succeeded without a
  // picture. A test that must tell these apart has to look at the task itself.
  std::shared_ptr<engine::Texture2D> Get(RemoteImageCache& cache, const std::string& reference) {
    auto task = cache.GetImageAsync(reference, {});
    Await(task);
    return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
  }
  // Counts warnings that contain the text, not occurrences: each comparison adds 0 or 1.
  int Warnings(std::string_view containing) const {
    int count = 0;
    for (const auto& line : log_->Warnings()) count += line.message.find(containing) != std::string::npos;
    return count;
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>("secret-token");
};

TEST_F(RemoteImageCacheTest, ReferencesAreNormalisedAndResolvedByKind) {
  auto cache = MakeCache("https://backend.example");
  // Nested quotes, outer blanks and the line end are all stripped, not just one layer.
  EXPECT_EQ(RemoteImageCache::NormalizeReference("  \"'https://a.example/x.png'\"\r\n"), "https://a.example/x.png");
  EXPECT_EQ(RemoteImageCache::NormalizeReference("images\\heart.png"), "images/heart.png");
  struct Case {
    std::string reference;
    std::optional<std::string> address;
    bool token;
  };
  // An absolute address stays as written, scheme in capitals included, and a path from the root
  // goes to the backend. The media path becomes one segment, so "atlas/a b.png" turns into
  // "atlas%2Fa%20b.png", while the query is trimmed but kept. It is the one kind here that needs
  // the token. A leading "//", a blank media path and a relative path resolve to nothing.
  for (const auto& [reference, address, token] : std::vector<Case>{
           {"https://a.example/x.png", "https://a.example/x.png", false},
           {"HTTP://a.example/x.png", "HTTP://a.example/x.png", false},
           {"/images/x.png", "https://backend.example/images/x.png", false},
           {"//cdn.example/x.png", std::nullopt, false},
           {"media:  ", std::nullopt, false},
           {"media: atlas/a b.png ? w=2&h=3 ", "https://backend.example/api/media/atlas%2Fa%20b.png?w=2&h=3", true},
           {"images/heart.png", std::nullopt, false}}) {
    auto target = cache->TryResolveRemoteUrl(RemoteImageCache::NormalizeReference(reference));
    ASSERT_EQ(target.has_value(), address.has_value()) << reference;
    if (!target) continue;
    EXPECT_EQ(target->Address, *address) << reference;
    EXPECT_EQ(target->NeedsToken, token) << reference;
  }
}

TEST_F(RemoteImageCacheTest, TheBearerGoesOnlyToTheBackendsHostOverHttps) {
  auto cache = MakeCache("https://backend.example:8443/api");
  // Hosts are compared without their port: this address uses the default one and the backend 8443.
  // The path plays no part either.
  EXPECT_TRUE(cache->MaySendToken("https://backend.example/api/media/x"));
  EXPECT_TRUE(cache->MaySendToken("https://BACKEND.example:8443/x"));
  EXPECT_FALSE(cache->MaySendToken("http://backend.example/api/media/x"));
  // The host has to match as a whole. In these three the backend's name is merely the start of a
  // longer host, part of the query, or user information before the "@".
  EXPECT_FALSE(cache->MaySendToken("https://backend.example.evil.example/x"));
  EXPECT_FALSE(cache->MaySendToken("https://evil.example/x?backend.example"));
  EXPECT_FALSE(cache->MaySendToken("https://backend.example@evil.example/x"));
  // A backend on this machine (development and tests) may speak plain http.
  EXPECT_TRUE(MakeCache()->MaySendToken(Server().Url("/api/media/x")));
  // An address that parsers read as two different hosts names none.
  EXPECT_FALSE(MakeCache()->MaySendToken("http://evil.example\\@127.0.0.1:" + std::to_string(Server().Port()) + "/x"));
}

TEST_F(RemoteImageCacheTest, CacheFilesAreNamedBySha256OfTheReferenceAsWritten) {
  EXPECT_EQ(RemoteImageCache::GetImageCacheFileName("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // No case folding in file names: servers may hold different pictures under paths that differ in
  // case.
  EXPECT_NE(RemoteImageCache::GetImageCacheFileName("/A.png"), RemoteImageCache::GetImageCacheFileName("/a.png"));
  EXPECT_EQ(RemoteImageCache::GetCachePath("abc").filename().string(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.img");
}

TEST_F(RemoteImageCacheTest, ConcurrentRequestsShareOneDownloadThatIsKeptInMemoryAndOnDisk) {
  // The delay keeps the first download under way while the second request comes in.
  Server().On("GET", "/images/heart.png", PngReply(Png()).WithDelay(std::chrono::milliseconds(50)));
  auto cache = MakeCache();
  auto first = cache->GetImageAsync("/images/heart.png", {});
  // Differs from the first in blanks, quotes and case, yet joins its download. Requests in flight
  // are therefore matched without regard to case, although the file name below is taken from the
  // reference as first written.
  auto second = cache->GetImageAsync(" '/IMAGES/heart.png' ", {});
  Await(first);
  Await(second);
  ASSERT_TRUE(first.Result());
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_FALSE(first.Result()->IsReadable());
  EXPECT_EQ(Server().RequestCount(), 1u);
  // The provider has a token, but a plain picture from the backend does not get it.
  EXPECT_TRUE(Server().LastRequest().Header("Authorization").empty());
  auto file = RemoteImageCache::GetCachePath("/images/heart.png");
  EXPECT_EQ(engine::files::ReadAllText(file), Png());
  std::shared_ptr<engine::Texture2D> cached;
  EXPECT_TRUE(cache->TryGetCached("/images/heart.png", cached));
  EXPECT_EQ(cached, first.Result());
  // After a restart of the service the disk answers, without a request, and
  // the file is read and decoded by a worker, not while asked.
  auto later = MakeCache();
  EXPECT_FALSE(later->TryGetCached("/images/heart.png", cached)) << "memory only";
  auto fromDisk = later->GetImageAsync("/images/heart.png", {});
  // Were the file read during the call, the task would already be complete here.
  EXPECT_FALSE(fromDisk.IsCompleted());
  Await(fromDisk);
  ASSERT_TRUE(fromDisk.Result());
  EXPECT_EQ(fromDisk.Result()->Width(), 3);
  EXPECT_EQ(Server().RequestCount(), 1u);
}

TEST_F(RemoteImageCacheTest, MemoryHoldsAtMostItsBudgetOfPixelsLettingTheLeastRecentlyUsedGo) {
  // Pictures of a quarter of the budget each: four fit, a fifth pushes one out.
  const int side = 2048;
  // 2048 * 2048 pixels of 4 bytes are 16 MiB, and four of them 64 MiB. The check ties the picture
  // size to the constant: a changed budget fails to compile instead of quietly testing something
  // else.
  static_assert(std::size_t{2048} * 2048 * 4 * 4 == RemoteImageCache::kMaxMemoryBytes);
  engine::Texture2D big(side, side);
  auto bytes = engine::ImageCodec::EncodeToPNG(big);
  Server().On("GET", "/images/*", PngReply(std::string(bytes.begin(), bytes.end())));
  auto cache = MakeCache();
  std::vector<std::shared_ptr<engine::Texture2D>> shown;
  // The pictures are held here so that the test can look at one after the cache has let it go.
  for (int i = 0; i < 4; ++i) shown.push_back(Get(*cache, "/images/" + std::to_string(i) + ".png"));
  EXPECT_EQ(cache->MemoryCount(), 4u);
  // Exactly at the budget nothing is pushed out yet.
  EXPECT_EQ(cache->MemoryBytes(), RemoteImageCache::kMaxMemoryBytes);
  std::shared_ptr<engine::Texture2D> texture;
  ASSERT_TRUE(cache->TryGetCached("/images/0.png", texture));  // used again: 1 is now the oldest
  // The fifth picture needs 16 MiB and displaces picture 1. Picture 0 was loaded earlier, but the
  // lookup above counted as a use.
  ASSERT_TRUE(Get(*cache, "/images/4.png"));
  EXPECT_EQ(cache->MemoryCount(), 4u);
  EXPECT_LE(cache->MemoryBytes(), RemoteImageCache::kMaxMemoryBytes);
  EXPECT_TRUE(cache->TryGetCached("/images/0.png", texture));
  EXPECT_FALSE(cache->TryGetCached("/images/1.png", texture));
  EXPECT_TRUE(engine::IsAlive(shown[1])) << "a texture let go is not destroyed under its user";
  // What memory let go comes back from disk.
  ASSERT_TRUE(Get(*cache, "/images/1.png"));
  // One request in total, the first: the second time the picture came from its file.
  EXPECT_EQ(Server().RequestsTo("/images/1.png").size(), 1u);
}

TEST_F(RemoteImageCacheTest, AMediaReferenceCarriesTheBearerToTheBackend) {
  Server().On("GET", "/api/media/*", PngReply(Png()));
  auto cache = MakeCache();
  ASSERT_TRUE(Get(*cache, "media:atlas/heart.png"));
  // The slash inside the media path travels escaped, so the server sees a single segment.
  EXPECT_EQ(Server().LastRequest().target, "/api/media/atlas%2Fheart.png");
  EXPECT_EQ(Server().LastRequest().Header("Authorization"), "Bearer secret-token");
}

// A session whose generation the test advances, as a sign-out or another
// sign-in does.
class SwitchingSession final : public IAuthTokenProvider {
 public:
  // The cache learns of a new session through this event, so it must be the one Switch raises.
  engine::Event<std::int64_t>& SessionChanged() override { return changed; }
  std::int64_t SessionGeneration() const override { return generation; }
  bool HasSession() const override { return true; }
  void SetSession(const AuthSession&) override { Switch(); }
  // The token names the generation it was made in, so a recorded request shows which session sent
  // it.
  engine::Task<std::string> GetAccessTokenAsync() override { co_return "token-" + std::to_string(generation); }
  std::string GetRefreshToken() const override { return {}; }
  void ClearSession() override { Switch(); }
  // The number goes up before the event is raised, so a listener that asks for SessionGeneration
  // already gets the new one.
  void Switch() { changed.Invoke(++generation); }
  engine::Event<std::int64_t> changed;
  std::int64_t generation = 1;
};

TEST_F(RemoteImageCacheTest, MediaPicturesAreForgottenWhenTheSessionChangesOthersStay) {
  Server().On("GET", "/api/media/*", PngReply(Png()));
  Server().On("GET", "/images/plain.png", PngReply(Png()));
  // Slow enough for the session to change while this download is still running.
  Server().On("GET", "/api/media/slow.png", PngReply(Png()).WithDelay(std::chrono::milliseconds(100)));
  auto session = std::make_shared<SwitchingSession>();
  auto cache = std::make_shared<RemoteImageCache>(log_, session, std::make_shared<BackendAt>(Server().BaseUrl()));
  ASSERT_TRUE(Get(*cache, "media:mine.png"));
  ASSERT_TRUE(Get(*cache, "/images/plain.png"));
  const auto mine = RemoteImageCache::GetCachePath("media:mine.png");
  ASSERT_TRUE(std::filesystem::exists(mine));
  // Media pictures lie in a folder of their own, apart from those that outlast a session.
  EXPECT_NE(mine.parent_path(), RemoteImageCache::GetCachePath("/images/plain.png").parent_path());

  // A download that ends after the session changed is dropped: the screen
  // now belongs to the next user.
  auto slow = cache->GetImageAsync("media:slow.png", {});
  // Moves the generation from 1 to 2 while the slow picture is on its way.
  session->ClearSession();
  Await(slow);
  // The download still ends, but its picture is withheld: the result is null.
  EXPECT_FALSE(slow.Result());

  std::shared_ptr<engine::Texture2D> texture;
  for (const auto* reference : {"media:mine.png", "media:slow.png"}) {
    EXPECT_FALSE(cache->TryGetCached(reference, texture)) << reference;
    // Nothing may stay on disk either, or a later session could be shown the previous user's
    // picture.
    EXPECT_FALSE(std::filesystem::exists(RemoteImageCache::GetCachePath(reference))) << reference;
    EXPECT_FALSE(MakeCache()->TryGetCached(reference, texture)) << "after a restart: " << reference;
  }
  EXPECT_TRUE(cache->TryGetCached("/images/plain.png", texture));
  // The next session fetches its own, with its own bearer.
  ASSERT_TRUE(Get(*cache, "media:mine.png"));
  // The picture had to be fetched again, and the second generation's token went with it.
  EXPECT_EQ(Server().LastRequest().Header("Authorization"), "Bearer token-2");
}

TEST_F(RemoteImageCacheTest, AMediaReferenceToABackendWithoutHttpsGoesOutWithoutTheBearer) {
  // The backend's address is plain http on another host; the request is
  // sent there (to this server through the address the backend gives), but
  // never with the user's token.
  Server().On("GET", "/api/media/*", PngReply(Png()));
  auto server = std::make_shared<BackendAt>("http://localhost.example");
  // Gives two answers: BuildUrl leads to the test server so that the request arrives, while the
  // base addresses name a plain http host that is not this machine. The decision about the token
  // has to follow the latter.
  struct Redirecting final : public IServerChoice {
    std::shared_ptr<BackendAt> shown;
    std::string real;
    std::string BuildUrl(std::string_view path) override { return real + std::string(path); }
    std::string GetApiBaseUrl() override { return shown->base; }
    std::string BaseUrl() override { return shown->base; }
    bool IsInPrimaryRegion() override { return true; }
    bool IsBaseUrlPinned() override { return true; }
    engine::Task<void> SelectBaseUrlAsync() override { co_return; }
  };
  auto redirecting = std::make_shared<Redirecting>();
  redirecting->shown = server;
  redirecting->real = Server().BaseUrl();
  auto cache = std::make_shared<RemoteImageCache>(log_, tokens_, redirecting);
  ASSERT_TRUE(Get(*cache, "media:x.png"));
  EXPECT_TRUE(Server().LastRequest().Header("Authorization").empty());
  // The provider is not even asked, so no token is fetched just to be thrown away.
  EXPECT_EQ(tokens_->tokenRequests, 0);
  EXPECT_EQ(Warnings("no token sent"), 1);
}

TEST_F(RemoteImageCacheTest, TheDiskHoldsAtMostItsBoundLettingTheFilesStoredOrReadLongestAgoGo) {
  Server().On("GET", "/images/*", PngReply(Png()));
  // The size of one stored picture, the unit in which the bound is reached and passed below.
  const std::uintmax_t picture = Png().size();
  const auto folder = engine::Application::PersistentDataPath() / std::string(RemoteImageCache::kCacheFolder);
  // Files of earlier runs, oldest first: a picture that is read again
  // below, a large one, and one in the media folder (placeholders of their
  // size: nothing decodes them).
  const auto read = RemoteImageCache::GetCachePath("/images/read.png");
  const auto large = folder / ("large" + std::string(RemoteImageCache::kCacheExtension));
  const auto media = folder / std::string(RemoteImageCache::kMediaCacheFolder) /
                     ("media" + std::string(RemoteImageCache::kCacheExtension));
  ASSERT_TRUE(engine::files::WriteAtomically(read, Png()));
  ASSERT_TRUE(engine::files::WriteAtomically(large, ""));
  ASSERT_TRUE(engine::files::WriteAtomically(media, ""));
  // With one more picture stored the files hold exactly the bound.
  std::filesystem::resize_file(large, 64u << 20);
  // With "read" being one picture in size, the three files add up to the bound less one picture.
  // The next picture stored reaches the bound exactly and the one after exceeds it. The bound has
  // to be larger than 64 MiB plus two pictures for this size to make sense.
  std::filesystem::resize_file(media, RemoteImageCache::kMaxDiskBytes - (64u << 20) - 2 * picture);
  // Midnight of the given day in January 2020, converted to the clock of file times. Dates that
  // far back are older than whatever the test stores itself.
  const auto day = [](int d) {
    return std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2020} / 1 / d}});
  };
  // The oldest of the three, so it would go first if reading did not renew its time.
  std::filesystem::last_write_time(read, day(1));
  std::filesystem::last_write_time(large, day(2));
  std::filesystem::last_write_time(media, day(3));

  auto cache = MakeCache();
  ASSERT_TRUE(Get(*cache, "/images/read.png")) << "from disk: its time is renewed";
  EXPECT_EQ(Server().RequestCount(), 0u);
  ASSERT_TRUE(Get(*cache, "/images/1.png"));
  // Storing and clearing up may still be running when the picture is handed out, so the workers
  // finish before the files are looked at.
  SettleWorkers();
  for (const auto& file : {read, large, media}) EXPECT_TRUE(std::filesystem::exists(file)) << "on the bound";
  // Now the total is one picture over the bound. With "read" renewed, "large" is the oldest, and
  // its 64 MiB are more than enough, so "media" stays although it is old too.
  ASSERT_TRUE(Get(*cache, "/images/2.png"));
  SettleWorkers();
  EXPECT_FALSE(std::filesystem::exists(large)) << "the oldest goes";
  EXPECT_TRUE(std::filesystem::exists(read)) << "read since";
  EXPECT_TRUE(std::filesystem::exists(media));
  EXPECT_TRUE(std::filesystem::exists(RemoteImageCache::GetCachePath("/images/1.png")));
  EXPECT_TRUE(std::filesystem::exists(RemoteImageCache::GetCachePath("/images/2.png")));
}

TEST_F(RemoteImageCacheTest, APictureOverTheScreensBudgetIsRefusedAndNotStored) {
  struct Case {
    const char* path;
    int width, height;
    bool shown;
  };
  // 4096 * 4096 pixels of 4 bytes are exactly 64 MiB, the whole memory budget, and are still
  // accepted. One more row adds 16384 bytes and is refused, however small the compressed file may
  // be.
  for (const auto& c : {Case{"/square.png", 4096, 4096, true}, Case{"/taller.png", 4096, 4097, false}}) {
    SCOPED_TRACE(c.path);
    auto png = engine::ImageCodec::EncodeToPNG(engine::Texture2D(c.width, c.height));
    Server().On("GET", c.path, PngReply(std::string(png.begin(), png.end())));
    auto cache = MakeCache();
    auto texture = Get(*cache, c.path);
    SettleWorkers();
    EXPECT_EQ(texture != nullptr, c.shown);
    // A refused picture leaves no file, so the refusal is not met again from disk after a restart.
    EXPECT_EQ(std::filesystem::exists(RemoteImageCache::GetCachePath(c.path)), c.shown);
  }
}

TEST_F(RemoteImageCacheTest, AFailedDownloadGivesNullIsNotStoredAndIsTriedAgain) {
  // The first request gets the 404 and the second the picture. A remembered failure would keep the
  // second Get from reaching the server.
  Server().OnSequence("GET", "/images/x.png", {ScriptedReply::Status(404), PngReply(Png())});
  auto cache = MakeCache();
  EXPECT_FALSE(Get(*cache, "/images/x.png"));
  EXPECT_EQ(Warnings("request failed"), 1);
  EXPECT_FALSE(std::filesystem::exists(RemoteImageCache::GetCachePath("/images/x.png")));
  EXPECT_TRUE(Get(*cache, "/images/x.png"));
  EXPECT_EQ(Server().RequestCount(), 2u);
}

// A picture address may carry user information: the warning names the
// address without it.
TEST_F(RemoteImageCacheTest, APictureWarningNeverLogsUserInformation) {
  Server().On("GET", "/images/x.png", ScriptedReply::Status(404));
  std::string address = Server().Url("/images/x.png");
  // Three characters past the start of "://" is where the host begins, so the name and password
  // land right before it.
  address.insert(address.find("://") + 3, "jane:hunter2@");
  auto cache = MakeCache();
  EXPECT_FALSE(Get(*cache, address));
  ASSERT_EQ(Warnings("request failed"), 1);
  EXPECT_EQ(Warnings(Server().Url("/images/x.png")), 1) << "the address without its user information";
  // Goes through the whole log, not just the warnings, since the password must not turn up at
  // another level either.
  for (const auto& line : log_->lines) EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
}

// The large reply has two pieces of the limit plus one byte each, so its first piece alone is one
// byte too many. The limit itself is allowed: a reply of exactly that size fails later, for not
// being an image.
TEST_F(RemoteImageCacheTest, ADownloadStopsAtTenMebibytesAndNothingOfItIsStored) {
  // The first piece passes the limit and the rest would follow a minute
  // later: only a download stopped at the limit ends in time.
  Server().On("GET", "/big",
              ScriptedReply::Bytes(2 * (RemoteImageCache::kMaxImageBytes + 1))
                  .Streamed(RemoteImageCache::kMaxImageBytes + 1, std::chrono::seconds(60)));
  Server().On("GET", "/limit", ScriptedReply::Bytes(RemoteImageCache::kMaxImageBytes));
  auto cache = MakeCache();
  EXPECT_FALSE(Get(*cache, "/big"));
  EXPECT_EQ(Warnings("too large"), 1);
  EXPECT_FALSE(std::filesystem::exists(RemoteImageCache::GetCachePath("/big")));
  // Exactly the limit is no size failure (these bytes are simply no image).
  EXPECT_FALSE(Get(*cache, "/limit"));
  // Still the one warning from the larger reply; the second reply added none.
  EXPECT_EQ(Warnings("too large"), 1);
}

TEST_F(RemoteImageCacheTest, ACorruptCacheFileIsDeletedAndTheImageDownloadedAgain) {
  Server().On("GET", "/images/y.png", PngReply(Png()));
  auto path = RemoteImageCache::GetCachePath("/images/y.png");
  ASSERT_TRUE(engine::files::WriteAtomically(path, "not an image"));
  auto cache = MakeCache();
  std::shared_ptr<engine::Texture2D> texture;
  // A damaged file is not noticed here, because this lookup answers from memory alone.
  EXPECT_FALSE(cache->TryGetCached("/images/y.png", texture));
  EXPECT_TRUE(std::filesystem::exists(path)) << "asking memory reads no file";
  // The file is found first but does not decode, so the request falls through to a download, the
  // one counted below.
  EXPECT_TRUE(Get(*cache, "/images/y.png"));
  EXPECT_EQ(Server().RequestCount(), 1u);
  EXPECT_EQ(engine::files::ReadAllText(path), Png()) << "the damaged file was replaced";
}

// The order of the checks matters to callers: a blank reference is answered with null before the
// token is looked at, while a real one with a cancelled token ends as cancelled. Neither reaches
// the server.
TEST_F(RemoteImageCacheTest, ACancelledTokenCancelsBeforeAnyLookupButABlankReferenceIsNull) {
  auto cache = MakeCache();
  engine::CancellationTokenSource cancel;
  cancel.Cancel();
  EXPECT_TRUE(cache->GetImageAsync("/images/z.png", cancel.Token()).IsCanceled());
  auto blank = cache->GetImageAsync("  ", cancel.Token());
  ASSERT_TRUE(blank.IsCompletedSuccessfully());
  EXPECT_FALSE(blank.Result());
  EXPECT_EQ(Server().RequestCount(), 0u);
}

}  // namespace
}  // namespace velmora::learning

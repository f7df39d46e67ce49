/*
 * Runs the text-to-speech client against a scripted local HTTP server and checks both directions:
 * the method, path, headers and JSON body that the client sends, and the result, clip or file it
 * makes of the reply. The base fixture answers the service's routes with a pending record, and
 * derived fixtures or single tests add routes for audio, language files and failures. Requests are
 * read back through the server's last request, so the checks have to follow the call they belong
 * to before another one is made.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "backend/BackendRoutes.h"
#include "backend/support/BackendTest.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/ContentTestSupport.h"
#include "voice_over/TextToSpeechClient.h"

namespace velmora::testing {
namespace {

namespace tts = routes::json::tts;

// Makes an owning string from a JSON field name, to be used as an object key and as an index into
// a parsed body.
std::string Name(std::string_view text) { return std::string(text); }

// The source text is Cyrillic, so comparing it after parsing also checks that UTF-8 survives the
// request body.
VoiceOverItem Item(std::string key) {
  VoiceOverItem item;
  item.Key = std::move(key);
  item.EntryKey = "bone_Humerus.lt";
  item.Language = "ru";
  item.TextKind = "name";
  item.SourceText = "Плечевая кость";
  return item;
}

// The record sits inside an outer object under kRecord, which is the shape the client unpacks into
// the response's Record.
std::string RecordReply(std::string_view key, std::string_view status) {
  engine::json::OrderedJson record = {{Name(tts::kKey), key},
                                      {Name(tts::kStatus), status},
                                      {Name(tts::kSpokenText), "spoken"},
                                      {Name(tts::kAudioUrl), "/api/tts/audio/a.mp3"}};
  return engine::json::Dump(engine::json::OrderedJson{{Name(tts::kRecord), record}});
}

class TextToSpeechClientTest : public BackendTest {
 protected:
  // Answers any method below /api/tts/ and uses the last path segment as the record's key. For
  // ".../items/k/generate" that key is "generate", not "k", so tests should not compare it with
  // the item's key. A test that needs another reply registers its own route on top of this one.
  TextToSpeechClientTest() {
    Server().On("*", "/api/tts/*", [](const ReceivedRequest& request) {
      auto key = request.path.substr(request.path.rfind('/') + 1);
      return ScriptedReply::Json(RecordReply(key, tts::kPending));
    });
  }

  engine::json::Json LastBody() { return engine::json::Parse(Server().LastRequest().body); }

  // Members are initialised in declaration order, and client_ takes tokens_ and urls_ in its
  // initialiser, so it has to stay below them. The HTTP client and the log come from the base
  // fixture.
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>("token-1");
  std::shared_ptr<PinnedServerChoice> urls_ = std::make_shared<PinnedServerChoice>(Server().BaseUrl());
  std::shared_ptr<TextToSpeechClient> client_ = std::make_shared<TextToSpeechClient>(http_, tokens_, urls_, log_);
};

TEST_F(TextToSpeechClientTest, GenerationEscapesTheKeyAndSendsTheVoiceAndModelAsTheServiceExpects) {
  // The key covers three escapes: the space becomes %20, the slash becomes %2F so that it does not
  // split the path, and "ц" becomes its UTF-8 bytes %D1%86. Blank voice and model count as not
  // given, which yields null and the default model, while the text to speak keeps its outer
  // spaces.
  auto result = Run(client_->GenerateSpeechAsync(Item("a b/ц"), "  Текст  ", "   ", " \t", {}));
  ASSERT_TRUE(result.IsSuccess()) << result.Error();
  auto request = Server().LastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/tts/items/a%20b%2F%D1%86/generate");
  EXPECT_EQ(request.Header("Authorization"), "Bearer token-1");
  auto body = LastBody();
  EXPECT_EQ(body[Name(tts::kText)], "  Текст  ");
  EXPECT_TRUE(body[Name(tts::kVoice)].is_null());
  EXPECT_EQ(body[Name(tts::kModel)], TextToSpeechClient::kDefaultModelId);
  EXPECT_EQ(body[Name(tts::kEntryKey)], "bone_Humerus.lt");
  EXPECT_EQ(body[Name(tts::kFlag)], false);
  EXPECT_EQ(body[Name(tts::kVoiceSettings)]["stability"], 0.5);
  ASSERT_TRUE(result.Value().Record);
  EXPECT_EQ(result.Value().Record->Status, tts::kPending);
  EXPECT_EQ(result.Value().Record->AudioAddress, "/api/tts/audio/a.mp3");

  // Voice and model that are not blank get trimmed: " en-us " is sent as "en-us".
  Run(client_->GenerateSpeechAsync(Item("k"), "t", " en-us ", " espeak-ng-2 ", {}));
  body = LastBody();
  EXPECT_EQ(body[Name(tts::kVoice)], "en-us");
  EXPECT_EQ(body[Name(tts::kModel)], "espeak-ng-2");
}

TEST_F(TextToSpeechClientTest, EachReviewDecisionPostsItsActionWithANullNote) {
  // Pairs a review method with the path segment it must post to. The lambdas capture the fixture
  // by reference, so the cases must not outlive the test body.
  struct Case {
    std::function<engine::Task<ApiResult<VoiceOverRecordResponse>>(VoiceOverItem)> call;
    std::string_view action;
  };
  std::vector<Case> cases = {
      {[&](VoiceOverItem item) { return client_->ApproveAsync(std::move(item), std::nullopt, {}); },
       routes::kTtsApproveAction},
      {[&](VoiceOverItem item) { return client_->RejectAsync(std::move(item), std::nullopt, {}); },
       routes::kTtsRejectAction},
      {[&](VoiceOverItem item) { return client_->ResetReviewAsync(std::move(item), std::nullopt, {}); },
       routes::kTtsResetAction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action));
    ASSERT_TRUE(Run(c.call(Item("x y"))).IsSuccess());
    EXPECT_EQ(Server().LastRequest().target, "/api/tts/items/x%20y/" + std::string(c.action));
    auto body = LastBody();
    EXPECT_TRUE(body[Name(tts::kNote)].is_null());
    EXPECT_EQ(body[Name(tts::kSourceText)], "Плечевая кость");
  }
}

TEST_F(TextToSpeechClientTest, RecordListFormEscapesLanguageAndFilterAndLeavesABlankFilterOut) {
  // The second record has just a key and a status, so the size check below also shows that absent
  // fields do not drop a record.
  Server().On("GET", "/api/tts/records/*", ScriptedReply::Json(R"({"count":2,"records":[
      {"key":"a","status":"Approved","voice_id":"ru","model_id":"m","extra":"x","audio_bytes":12},
      {"key":"b","status":"Pending"}]})"));
  struct Case {
    std::string language, filter, target;
  };
  // This route uses form escaping, unlike the item paths: a space becomes "+", not %20, and "&"
  // becomes %26 so that it cannot start a second parameter. "a b&c" is therefore sent as
  // "a+b%26c". An empty filter and one of three spaces both leave out the whole query.
  for (const auto& c : std::vector<Case>{{"ru", "", "/api/tts/records/ru"},
                                         {"ru", "   ", "/api/tts/records/ru"},
                                         {"r u", "a b&c", "/api/tts/records/r+u?filter=a+b%26c"}}) {
    auto result = Run(client_->ListRecordsAsync(c.language, c.filter, {}));
    ASSERT_TRUE(result.IsSuccess()) << result.Error();
    EXPECT_EQ(Server().LastRequest().target, c.target);
    ASSERT_EQ(result.Value().Records.size(), 2u);
    EXPECT_EQ(result.Value().Records[0].Extra, "x");
    EXPECT_EQ(result.Value().Records[0].ModelId, "m");
  }
}

TEST_F(TextToSpeechClientTest, BackendFailuresArriveAsFailedResults) {
  Server().On("GET", routes::kTtsStatusPath.data(), ScriptedReply::Status(503, "down"));
  auto status = Run(client_->GetStatusAsync({}), 30.0);
  EXPECT_FALSE(status.IsSuccess());
  EXPECT_EQ(status.StatusCode(), 503);
  EXPECT_EQ(status.ErrorKind(), ApiErrorKind::Http);
}

class AudioFetchTest : public TextToSpeechClientTest {
 protected:
  // 11025 samples at 22050 Hz last 0.5 s, the length the decoded clip is checked against. The base
  // constructor has already run, so this route is added after the general one.
  AudioFetchTest() { Server().On("GET", "/api/tts/audio/*", ScriptedReply::Text(AsText(TestWav(11025, 22050)))); }
};

TEST_F(AudioFetchTest, RelativeAddressesWithAndWithoutSlashGiveOneRequestAndADecodedClip) {
  // Three spellings of one resource: rooted, without the leading slash, and absolute with an
  // upper-case scheme. All must reach the same target with the token, so the scheme has to be
  // compared without regard to case.
  for (std::string address : {std::string("/api/tts/audio/a.mp3"), std::string("api/tts/audio/a.mp3"), "HTTP://127.0.0.1:" +
                                                                               std::to_string(Server().Port()) +
                                                                               "/api/tts/audio/a.mp3"}) {
    SCOPED_TRACE(address);
    auto clip = Run(client_->FetchAudioClipAsync(address, {}));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->LengthSeconds(), 0.5, 1e-6);
    EXPECT_EQ(Server().LastRequest().target, "/api/tts/audio/a.mp3");
    EXPECT_EQ(Server().LastRequest().Header("Authorization"), "Bearer token-1");
  }
}

TEST_F(AudioFetchTest, AnotherHostGetsNoToken) {
  // A second server stands for a foreign origin. The download must still succeed, and just the
  // Authorization header is withheld.
  LocalHttpServer other;
  other.On("GET", "/clip.wav", ScriptedReply::Text(AsText(TestWav(2205, 22050))));
  ASSERT_TRUE(Run(client_->FetchAudioClipAsync(other.Url("/clip.wav"), {})));
  EXPECT_EQ(other.LastRequest().Header("Authorization"), "");
}

TEST_F(AudioFetchTest, TokenGoesOnlyToTheBackendOriginOverHttpsOrLoopback) {
  // MayCarryToken decides from the address alone, so these cases need no request. Scheme, host and
  // port all have to match the backend, with the host compared without regard to case; a user part
  // in the address also rules the token out.
  auto remote = std::make_shared<TextToSpeechClient>(http_, tokens_,
                                                     std::make_shared<PinnedServerChoice>("https://api.example"), log_);
  EXPECT_TRUE(remote->MayCarryToken("https://API.example/api/tts/audio/a.mp3"));
  EXPECT_FALSE(remote->MayCarryToken("http://api.example/api/tts/audio/a.mp3"));
  // The whole host has to match: a prefix comparison with the base address would accept this one,
  // and the one with port 8443 below.
  EXPECT_FALSE(remote->MayCarryToken("https://api.example.evil/a.mp3"));
  EXPECT_FALSE(remote->MayCarryToken("https://user@api.example/a.mp3"));
  EXPECT_FALSE(remote->MayCarryToken("https://api.example:8443/a.mp3"));
  // Matching the origin is not enough over plain HTTP. The fixture's own server gets the token
  // over HTTP because it is on loopback.
  auto plain = std::make_shared<TextToSpeechClient>(http_, tokens_,
                                                    std::make_shared<PinnedServerChoice>("http://api.example"), log_);
  EXPECT_FALSE(plain->MayCarryToken("http://api.example/a.mp3"));
}

TEST_F(AudioFetchTest, MissingAudioGivesNoClipAndOneWarning) {
  Server().On("GET", "/api/tts/audio/gone.mp3", ScriptedReply::Status(404));
  EXPECT_FALSE(Run(client_->FetchAudioClipAsync("/api/tts/audio/gone.mp3", {})));
  ASSERT_EQ(log_->Warnings().size(), 1u);
  EXPECT_NE(log_->Warnings()[0].message.find("404"), std::string::npos);
  // Counted after the 404, so the blank address below is shown to end without a request.
  const auto before = Server().RequestCount();
  EXPECT_FALSE(Run(client_->FetchAudioClipAsync("  ", {})));
  EXPECT_EQ(Server().RequestCount(), before);
}

TEST_F(AudioFetchTest, CancellingAFetchAbortsItWithTheCancellation) {
  // The delay keeps the reply pending long enough for the cancellation to meet a running request.
  Server().On("GET", "/api/tts/audio/slow.mp3",
              ScriptedReply::Text(AsText(TestWav(2205, 22050))).WithDelay(std::chrono::seconds(5)));
  engine::CancellationTokenSource source;
  auto task = client_->FetchAudioClipAsync("/api/tts/audio/slow.mp3", source.Token());
  // Cancelling before the server has seen the request would test a fetch that never started.
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() > 0; }));
  source.Cancel();
  // Waits for the task to finish without throwing; the cancellation surfaces when Result is read.
  Await(task);
  EXPECT_THROW(task.Result(), engine::OperationCanceledException);
}

class LanguageFileTest : public TextToSpeechClientTest {};

TEST_F(LanguageFileTest, SavesTheNormalisedLanguagesFileInTheDataFolder) {
  // Echoes the requested code, so the saved file's content proves which language was asked for.
  Server().On("GET", "/api/tts/language-file/*", [](const ReceivedRequest& request) {
    return ScriptedReply::Json(R"({"language":")" + request.path.substr(request.path.rfind('/') + 1) + "\"}");
  });
  // "EN" is lower-cased, while the unsupported "de" and the empty code both fall back to "ru".
  for (auto [asked, code] : std::vector<std::pair<std::string, std::string>>{{"EN", "en"}, {"de", "ru"}, {"", "ru"}}) {
    auto result = Run(client_->DownloadLanguageFileAsync(asked, {}));
    ASSERT_TRUE(result.IsSuccess()) << result.Error();
    EXPECT_EQ(Server().LastRequest().Header("Authorization"), "Bearer token-1");
    std::filesystem::path file = result.Value();
    EXPECT_EQ(file.parent_path(), engine::Application::PersistentDataPath() / "voice_over");
    EXPECT_EQ(engine::files::ReadAllText(file).value_or(""), R"({"language":")" + code + "\"}");
  }
}

TEST_F(LanguageFileTest, FailuresCarryTheirKindAndStatus) {
  Server().On("GET", "/api/tts/language-file/ru", ScriptedReply::Status(404, "no file"));
  // An empty body counts as a failure even with status 200: the kind is Exception, and the status
  // is still passed on.
  Server().On("GET", "/api/tts/language-file/en", ScriptedReply::Text(""));
  auto missing = Run(client_->DownloadLanguageFileAsync("ru", {}));
  EXPECT_EQ(missing.ErrorKind(), ApiErrorKind::Http);
  EXPECT_EQ(missing.StatusCode(), 404);
  EXPECT_NE(missing.Error().find("no file"), std::string::npos);
  EXPECT_EQ(log_->Warnings().size(), 1u);
  auto empty = Run(client_->DownloadLanguageFileAsync("en", {}));
  EXPECT_EQ(empty.ErrorKind(), ApiErrorKind::Exception);
  EXPECT_EQ(empty.StatusCode(), 200);
  // A refused connection brings no HTTP reply at all, hence a kind different from the 404 above.
  auto refused = std::make_shared<TextToSpeechClient>(
      http_, tokens_, std::make_shared<PinnedServerChoice>(LocalHttpServer::RefusedUrl("")), log_);
  EXPECT_EQ(Run(refused->DownloadLanguageFileAsync("en", {})).ErrorKind(), ApiErrorKind::Network);
}

}  // namespace
}  // namespace velmora::testing

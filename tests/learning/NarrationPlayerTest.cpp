/*
 * Drives a NarrationPlayer with an in-memory clip loader, a real settings service and an audio
 * source, and feeds a NarrationCueIndex with JSON text. The player fixture subscribes to progress
 * and completion, so a test loads a clip, plays it, lets time pass with Seconds and then reads the
 * collected reports and the completion count. Loader and log are shared by the players a test
 * makes, and a clip must be put into the loader before LoadAsync asks for it. The cue index test
 * stands apart and uses no fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/scene/AudioFixtures.h"
#include "learning/NarrationCueIndex.h"
#include "learning/NarrationPlayer.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;
using testing::RecordingLog;

// Clips by content key; every other key fails as the content system does.
class FakeClipLoader final : public IAssetLoader {
 public:
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadAsync(std::string key, engine::CancellationToken) override {
    // Recorded before the lookup, so failed keys are listed too: tests read the order of the
    // candidates and the number of loads from this list.
    asked.push_back(key);
    auto found = clips.find(key);
    // An unknown key is an exception, not a null clip, so the player has to get past it to reach
    // its next candidate.
    if (found == clips.end()) throw std::runtime_error("no content under " + key);
    co_return found->second;
  }
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
  std::vector<std::string> asked;
};

// At 1000 samples a second the sample count is the length in milliseconds: 1.5 seconds become 1500
// samples. The cast cuts off what is below a millisecond.
std::shared_ptr<engine::AudioClip> Clip(double seconds) {
  return engine::AudioClip::Create("clip", static_cast<std::int64_t>(seconds * 1000), 1, 1000);
}

// 16-bit mono PCM of the given length.
std::string Wav(double seconds) {
  const std::uint32_t rate = 8000;
  // Two bytes a sample: 1.5 seconds are 12000 samples and 24000 bytes. Doubling after the cast
  // keeps the size even, so no sample is cut in half.
  const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
  std::string wav = "RIFF";
  // Writes the low byte first, as RIFF wants its numbers: le(1, 2) appends 01 00. Bytes above the
  // given size are dropped.
  auto le = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // header make 36, then the samples.
  le(36 + bytes, 4);
  wav += "WAVEfmt ";
  // A 16-byte fmt chunk: PCM, one channel, the rate, 16000 bytes a second, 2 bytes a frame, 16
  // bits a sample. The byte rate and frame size must agree with the 16-bit mono data below.
  le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate * 2, 4), le(2, 2), le(16, 2);
  wav += "data";
  le(bytes, 4);
  wav.append(bytes, '\0');
  return wav;
}

class NarrationPlayerTest : public LearningTest {
 protected:
  // May be called repeatedly in one test: each call replaces container_ and settings_, while the
  // events of the players made go into the same reports_ and completed_. The handlers capture the
  // fixture, so a player must not raise events after the test ends.
  std::shared_ptr<NarrationPlayer> MakePlayer(const std::string& language = "en") {
    container_ = std::make_unique<engine::Container>();
    container_->Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_->Bind<ISettingsService>().To<SettingsService>().AsSingle();
    settings_ = container_->Resolve<ISettingsService>();
    settings_->SetLanguageCode(language);
    auto source = engine::GameObject::Create("Template")->AddComponent<engine::AudioSource>();
    // A recognisable volume, by which a test can tell that the source the player exposes carries
    // the template's settings.
    source->SetVolume(0.5f);
    auto player = std::make_shared<NarrationPlayer>(loader_, settings_, source, log_);
    player->ProgressChanged().Add([this](LessonTime elapsed, LessonTime remaining, float fraction) {
      reports_.push_back({elapsed.count(), remaining.count(), fraction});
    });
    player->Completed().Add([this] { ++completed_; });
    return player;
  }
  // Registers the clip under "lesson_en" because MakePlayer defaults to "en" and the player
  // appends the language to the key. The load has to be complete on return, without time passing,
  // and reports made until then are cleared so that a test counts its own alone.
  std::shared_ptr<NarrationPlayer> LoadedPlayer(double seconds) {
    loader_->clips["lesson_en"] = Clip(seconds);
    auto player = MakePlayer();
    auto load = player->LoadAsync("lesson", {});
    EXPECT_TRUE(load.IsCompletedSuccessfully() && load.Result());
    reports_.clear();
    return player;
  }

  struct Report {
    double elapsed, remaining;
    float fraction;
  };
  std::shared_ptr<FakeClipLoader> loader_ = std::make_shared<FakeClipLoader>();
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::unique_ptr<engine::Container> container_;
  std::shared_ptr<ISettingsService> settings_;
  std::vector<Report> reports_;
  int completed_ = 0;
};

// A blank language and "none" both fall back to "ru", and the mark is recognised after trimming
// and lowering: " NONE " gives "bone-1_ru". The blanks around the content key go as well.
TEST_F(NarrationPlayerTest, TheClipAddressCarriesTheTrimmedLowerCaseLanguage) {
  struct Case {
    std::string language, address;
  };
  // "none" is the record's mark for a language the user never chose.
  const std::vector<Case> cases{{" EN ", "bone-1_en"}, {"   ", "bone-1_ru"}, {"ru", "bone-1_ru"},
                                {"none", "bone-1_ru"}, {" NONE ", "bone-1_ru"}, {"de", "bone-1_de"}};
  for (const auto& [language, address] : cases) {
    auto player = MakePlayer(language);
    EXPECT_EQ(player->NarrationClipAddress(" bone-1 "), address) << "'" << language << "'";
  }
}

// The clip comes from the content system, then from the built-in clips:
// an audio file that lies in the data folder's narration folder under the
// clip's address is no source.
TEST_F(NarrationPlayerTest, TheClipComesFromTheContentSystemNotFromTheDataFolder) {
  const auto tone = velmora::testing::EncodeMp3(velmora::testing::Tone(4000, 1, 8000), 1, 8000);
  ASSERT_FALSE(tone.empty());
  const auto folder = engine::Application::PersistentDataPath() / "narration";
  for (const char* name : {"lesson_en.mp3", "lesson_en_voice.mp3", "other_en.mp3"}) {
    ASSERT_TRUE(engine::files::WriteAtomically(folder / name, std::string(tone.begin(), tone.end())));
  }
  // Five seconds identify the winner: the duration checked below can be told from that of the file
  // in the data folder.
  loader_->clips["lesson_en"] = Clip(5.0);
  auto player = MakePlayer();
  auto load = player->LoadAsync("lesson", {});
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  ASSERT_TRUE(load.Result());
  EXPECT_NEAR(player->Duration().count(), 5.0, 1e-6) << "the content's clip";
  // "other" exists as an mp3 in the data folder and nowhere else, so a true result here would mean
  // that the folder had been read.
  EXPECT_FALSE(player->LoadAsync("other", {}).Result()) << "no content and no built-in clip";
}

TEST_F(NarrationPlayerTest, ABuiltInClipUnderTheSecondSuffixIsFoundAfterThreeContentFailures) {
  WriteAsset("narration/lesson_en_tts.wav", Wav(1.5));
  auto player = MakePlayer();
  EXPECT_EQ(player->Source()->Volume(), 0.5f);
  auto load = player->LoadAsync("lesson", {});
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_TRUE(load.Result());
  // The bare address comes first, then the "_voice" and "_tts" suffixes. Each failed content
  // lookup adds one warning, hence three, and the built-in file is found under the last name.
  EXPECT_EQ(loader_->asked, (std::vector<std::string>{"lesson_en", "lesson_en_voice", "lesson_en_tts"}));
  EXPECT_EQ(log_->Warnings().size(), 3u);
  EXPECT_NEAR(player->Duration().count(), 1.5, 1e-6);
  // Nothing under any candidate: false and a warning naming the address.
  auto missing = player->LoadAsync("other", {});
  EXPECT_FALSE(missing.Result());
  // A failed load does not leave the earlier lesson's clip loaded.
  EXPECT_FALSE(player->IsLoaded());
  EXPECT_NE(log_->Warnings().back().message.find("other_en"), std::string::npos);
}

TEST_F(NarrationPlayerTest, PlayedToItsEndItReportsThenCompletesOnceAndDoesNotStartAgain) {
  auto player = LoadedPlayer(1.0);
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  Seconds(0.6);
  // Three reports within 0.6 seconds need a report about every 0.2 seconds or more often.
  ASSERT_GE(reports_.size(), 3u);
  EXPECT_GT(reports_.back().elapsed, 0.4);
  Seconds(1.0);
  EXPECT_EQ(completed_, 1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(reports_.back().fraction, 1.0f, 1e-6f);
  EXPECT_NEAR(reports_.back().remaining, 0.0, 1e-6);
  // The source keeps its time at the end: the loop neither restarts it nor
  // completes again.
  auto reportsAtEnd = reports_.size();
  Seconds(2.0);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(reports_.size(), reportsAtEnd);
  // The position stays at the clip's length instead of going back to zero.
  EXPECT_NEAR(player->Position().count(), 1.0, 1e-3);
}

TEST_F(NarrationPlayerTest, PauseHoldsTheReportsUntilPlayAndStopRewindsOnce) {
  auto player = LoadedPlayer(2.0);
  player->Play();
  Seconds(0.5);
  player->Pause();
  auto paused = reports_.size();
  double at = player->Position().count();
  Seconds(1.0);
  EXPECT_EQ(reports_.size(), paused);
  EXPECT_NEAR(player->Position().count(), at, 1e-6);
  player->Play();
  Seconds(0.3);
  EXPECT_GT(reports_.size(), paused);
  EXPECT_GT(player->Position().count(), at);
  reports_.clear();
  player->Stop();
  // Stop sends one report, at zero, and the loop then stays silent. Stopping is not completing, so
  // completed_ remains zero.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].elapsed, 0.0);
  Seconds(1.0);
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(completed_, 0);
}

TEST_F(NarrationPlayerTest, SeekClampsToTheClipAndNeitherStartsNorStops) {
  auto player = LoadedPlayer(2.0);
  player->Seek(LessonTime(-1));
  EXPECT_EQ(player->Position().count(), 0.0);
  player->Seek(LessonTime(5));
  // Five seconds are cut to the clip's two, just as -1 became 0 above.
  EXPECT_NEAR(player->Position().count(), 2.0, 1e-6);
  EXPECT_FALSE(player->IsPlaying());
  player->Seek(LessonTime(0.5));
  player->Play();
  Seconds(0.5);
  // Half a second sought plus half a second played; the tolerance leaves room for the size of the
  // time steps.
  EXPECT_NEAR(player->Position().count(), 1.0, 0.05);
}

TEST_F(NarrationPlayerTest, LoadingTheSameTextAgainKeepsThePlayingClip) {
  auto player = LoadedPlayer(3.0);
  player->Play();
  Seconds(0.5);
  // The blanks are trimmed, so this is the address already loaded. A position still above 0.4
  // shows that the clip was not started over.
  auto again = player->LoadAsync(" lesson ", {});
  EXPECT_TRUE(again.Result());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_GT(player->Position().count(), 0.4);
}

TEST_F(NarrationPlayerTest, AnAudioStopBeforeTheEndWithoutPauseIsStartedAgain) {
  auto player = LoadedPlayer(2.0);
  player->Play();
  Seconds(0.5);
  // Something else stops the source (its time kept) mid-clip.
  float time = player->Source()->Time();
  // The time was read first and is put back after Stop, so the player sees a silent source in the
  // middle of the clip, not one that was rewound.
  player->Source()->Pause();
  player->Source()->Stop();
  player->Source()->SetTime(time);
  Seconds(0.4);
  EXPECT_TRUE(player->IsPlaying());
  // About 0.9 of 2 seconds have passed, so a completion here would mean the silence had been taken
  // for the end.
  EXPECT_EQ(completed_, 0);
}

TEST_F(NarrationPlayerTest, ACancelledLoadGivesFalseYetTheClipPlaysAndIsLoadedAgainLater) {
  loader_->clips["lesson_en"] = Clip(1.0);
  auto player = MakePlayer();
  engine::CancellationTokenSource cancel;
  cancel.Cancel();
  auto load = player->LoadAsync("lesson", cancel.Token());
  EXPECT_FALSE(load.Result());
  EXPECT_TRUE(player->IsLoaded());
  auto again = player->LoadAsync("lesson", {});
  EXPECT_TRUE(again.Result());
  // The second call asks the loader again: the cancelled load left a usable clip, but does not
  // count as the same text already loaded.
  EXPECT_EQ(loader_->asked.size(), 2u);
}

// One sample at 10000 a second lasts 0.0001 seconds. The seek to 1 is clamped to that end, but the
// total reported against is at least 0.001: 0.0009 remain and the fraction is 0.0001 / 0.001 =
// 0.1.
TEST_F(NarrationPlayerTest, ATinyClipReportsAgainstAMillisecond) {
  loader_->clips["lesson_en"] = engine::AudioClip::Create("tiny", 1, 1, 10000);
  auto player = MakePlayer();
  ASSERT_TRUE(player->LoadAsync("lesson", {}).Result());
  player->Seek(LessonTime(1));
  EXPECT_NEAR(reports_.back().remaining, 0.001 - 0.0001, 1e-6);
  EXPECT_NEAR(reports_.back().fraction, 0.1f, 1e-4f);
}

TEST(NarrationCueIndexTest, TheLastEntryOfAKeyWinsAndBlankKeysAreIgnored) {
  auto log = std::make_shared<RecordingLog>();
  NarrationCueIndex index(log);
  index.LoadCueIndexText(R"({"entries": [
      {"key": "a", "cues": [{"name": "Heart", "seconds": 1}]},
      {"key": "a", "cues": [{"name": "Lung", "seconds": 2.5}]},
      {"key": " ", "cues": [{"name": "X", "seconds": 3}]},
      {"key": "b"}]})");
  ASSERT_EQ(index.GetCues("a").size(), 1u);
  EXPECT_EQ(index.GetCues("a")[0].Name, "Lung");
  EXPECT_EQ(index.GetCues("a")[0].Seconds, 2.5);
  // Keys are compared with their case, unlike the ids of the progress store.
  EXPECT_TRUE(index.GetCues("A").empty());
  EXPECT_TRUE(index.GetCues("b").empty());
  EXPECT_TRUE(index.GetCues(" ").empty());
  index.SetCues("c", {{"Rib", 4}});
  EXPECT_EQ(index.GetCues("c").size(), 1u);
  // An unreadable text is a warning and keeps what the table holds.
  index.LoadCueIndexText(R"({"entries": [{"key": "a", "cues": 7}]})");
  // Cues that are a number make the text unreadable. A count of one also shows that the blank key
  // and the entry without cues above were passed over without a warning.
  EXPECT_EQ(log->Warnings().size(), 1u);
  EXPECT_EQ(index.GetCues("a")[0].Name, "Lung");
}

}  // namespace
}  // namespace velmora::learning

/*
 * Plays the speech service, the key catalogue and the built-in clips for tests of the voice-over
 * tool. The backend double registers routes on a local server and keeps one record per key;
 * actions posted by the client change these records, and the next listing returns them. The
 * catalogue double merges the listed records into its fixed items by key. Tests set the public
 * fields directly, and a mutex guards the records because requests may be answered on another
 * thread than the test's.
 */
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/Json.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/ContentTestSupport.h"
#include "engine/web/Url.h"
#include "scene/assets/IAssetLoader.h"
#include "support/CountingOverlay.h"
#include "support/LocalHttpServer.h"
#include "voice_over/IVoiceOverKeyCatalog.h"

namespace velmora::testing {

namespace tts = routes::json::tts;
using engine::json::OrderedJson;

inline std::string Name(std::string_view text) { return std::string(text); }

// A text-to-speech backend on the local server that keeps its records.
class SpeechBackend {
 public:
  // The handlers capture this, so the object has to stay in place and outlive the requests sent to
  // the server.
  explicit SpeechBackend(LocalHttpServer& server) {
    server.On("GET", Name(routes::kTtsStatusPath), [this](const ReceivedRequest&) {
      OrderedJson status = {{Name(tts::kReachable), true},  {Name(tts::kConfigured), true},
                            {Name(tts::kHasVoices), true},  {Name(tts::kHasModels), true},
                            {Name(tts::kQuotaLeft), true},  {Name(tts::kCanGenerate), ready},
                            {Name(tts::kDefaultVoice), "ru"}, {Name(tts::kDefaultModel), ""}};
      return ScriptedReply::Json(status.dump());
    });
    server.On("GET", Name(routes::kTtsRecordsPath) + "*", [this](const ReceivedRequest&) {
      std::lock_guard lock(mutex);
      OrderedJson list = OrderedJson::array();
      for (const auto& [key, record] : records) list.push_back(record);
      return ScriptedReply::Json(OrderedJson{{Name(tts::kCount), list.size()}, {Name(tts::kRecords), list}}.dump());
    });
    server.On("POST", Name(routes::kTtsItemPath) + "*", [this](const ReceivedRequest& request) {
      std::lock_guard lock(mutex);
      // For the rest bone%20a/generate the last slash parts the key, unescaped to bone a, from the
      // action generate.
      auto rest = request.path.substr(routes::kTtsItemPath.size());
      auto slash = rest.rfind('/');
      auto key = engine::url::Unescape(rest.substr(0, slash), false);
      auto action = rest.substr(slash + 1);
      // Leaves before records[key] can create an entry, so a failing key gains no record.
      if (failing.count(key)) return ScriptedReply::Status(502, "speech engine failed");
      auto body = engine::json::Parse(request.body);
      // Creates the record on first use, so an item can be approved without having been generated.
      auto& record = records[key];
      record[Name(tts::kKey)] = key;
      if (action == "generate") {
        record[Name(tts::kStatus)] = tts::kPending;
        record[Name(tts::kSpokenText)] = body[Name(tts::kText)];
        record[Name(tts::kAudioUrl)] = Name(routes::kTtsAudioPath) + "clip.wav";
      } else {
        // An action that is neither approve nor reject, such as a reset, goes back to pending; the
        // spoken text and audio address stay.
        record[Name(tts::kStatus)] = action == routes::kTtsApproveAction  ? tts::kApproved
                                     : action == routes::kTtsRejectAction ? tts::kRejected
                                                                          : tts::kPending;
      }
      return ScriptedReply::Json(OrderedJson{{Name(tts::kRecord), record}}.dump());
    });
    server.On("GET", Name(routes::kTtsAudioPath) + "*",
              ScriptedReply::Text(AsText(TestWav(33075, 22050))));  // 1.5 s
    server.On("GET", Name(routes::kTtsLanguageFilePath) + "*", ScriptedReply::Json(R"({"records":{}})"));
  }

  // Replaces the whole record, so earlier text and audio are gone. Takes the mutex itself: the
  // caller must not hold it.
  void Store(const std::string& key, std::string_view status) {
    std::lock_guard lock(mutex);
    records[key] = OrderedJson{{Name(tts::kKey), key}, {Name(tts::kStatus), status}};
  }

  std::mutex mutex;
  std::map<std::string, OrderedJson> records;
  std::set<std::string> failing;
  // Read when a status request is answered, so a test sets it before opening the screen.
  bool ready = true;
};

// The catalogue's merge of the backend's records into fixed items.
class FixedCatalog final : public IVoiceOverKeyCatalog {
 public:
  engine::Task<std::vector<VoiceOverItem>> BuildItemsAsync(std::string language, std::vector<VoiceOverRecord> records,
                                                           engine::CancellationToken) override {
    std::vector<VoiceOverItem> built;
    // Works on copies, so a status merged in one build does not carry over to the next.
    for (auto item : items) {
      if (item.Language.empty()) item.Language = language;
      for (const auto& record : records) {
        if (record.Key != item.Key) continue;
        item.Status = record.Status;
        item.AudioAddress = record.AudioAddress;
        item.SpokenText = record.SpokenText;
        break;
      }
      built.push_back(std::move(item));
    }
    co_return built;
  }
  std::vector<VoiceOverItem> items;
};

class BuiltInClips final : public IAssetLoader {
 public:
  engine::Task<std::shared_ptr<engine::AudioClip>> LoadAsync(std::string key, engine::CancellationToken) override {
    asked.push_back(key);
    co_return engine::AudioClip::Create(key, 22050, 1, 22050);
  }
  std::vector<std::string> asked;
};

inline VoiceOverItem Item(std::string key, std::string title, std::string tags, std::string groups) {
  VoiceOverItem item;
  item.Key = std::move(key);
  item.EntryKey = item.Key;
  item.TextKind = "name";
  item.Title = std::move(title);
  // Reads item.Title, because the title parameter has been moved from by now.
  item.SourceText = "Text of " + item.Title;
  item.Tags = std::move(tags);
  item.Groups = std::move(groups);
  return item;
}

}  // namespace velmora::testing

/*
 * Sets up lesson playback for tests on top of the installed viewer, with a hand-written entry
 * catalogue in place of a loaded one. The constructor adds the learning services to the container;
 * a test then adds entries to the catalogue, asks for the player and lets frames run. Helpers read
 * the outcome back from the selection and the log. The catalogue object is shared between test and
 * container, so entries added later are seen by the services too.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/scene/AudioSource.h"
#include "learning/IEntryCatalog.h"
#include "learning/LessonPlaybackBindings.h"
#include "learning/LessonTimelinePlayer.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/StructureGroupResolver.h"
#include "learning/StructureInfoTable.h"
#include "main_viewer/support/InstalledViewerTest.h"
#include "scene/assets/AssetLoader.h"
#include "scene/names/AudioClipCache.h"
#include "scene/names/StructureNameMap.h"

namespace velmora::learning::testing {

// A catalogue of the entries a test writes.
class FixedEntryCatalog final : public IEntryCatalog {
 public:
  // Ids match ignoring case, and the first entry added wins if two share an id. An empty id finds
  // nothing, even if an entry with an empty id was added.
  CatalogEntryPtr GetEntry(std::string_view entryId) override {
    for (const auto& entry : entries) {
      if (!entryId.empty() && engine::text::EqualsIgnoreCase(entry->Id, entryId)) return entry;
    }
    return nullptr;
  }
  const std::vector<CatalogEntryPtr>& Entries() override { return entries; }

  // Returns the same object the list holds, so a test can go on changing the entry and the
  // catalogue shows it.
  CatalogEntryPtr Add(std::string id, std::vector<std::string> contentIds, std::string body,
                      std::vector<std::string> extraItems = {}, std::string title = {}) {
    auto entry = std::make_shared<CatalogEntry>();
    entry->Id = std::move(id);
    // Uses entry->Id because id has been moved from by now. An entry "bone-1" without a title
    // becomes "Lesson bone-1".
    entry->Title = title.empty() ? "Lesson " + entry->Id : std::move(title);
    entry->ContentIds = std::move(contentIds);
    entry->Body = std::move(body);
    entry->ExtraItems = std::move(extraItems);
    entries.push_back(entry);
    return entry;
  }

  std::vector<CatalogEntryPtr> entries;
};

// Lesson playback over the installed scene and viewer services and the
// sample model, with the catalogue side as the application binds it.
class LessonPlaybackTest : public velmora::testing::InstalledViewerTest {
 protected:
  LessonPlaybackTest() {
    // Bound as an instance, so that the services read the very catalogue the test fills.
    container_.Bind<IEntryCatalog>().FromInstance(catalog_);
    container_.Bind<IMarkdownService>().To<MarkdownRichTextConverter>().AsSingle();
    container_.Bind<IStructureGroupResolver>().To<StructureGroupResolver>().AsSingle();
    container_.Bind<IStructureInfoTable>().To<StructureInfoTable>().AsSingle();
    // The content clip loader (the narration player's first source).
    container_.Bind<IAudioClipCache>().To<AudioClipCache>().AsSingle();
    container_.Bind<IStructureNameMap>().To<StructureNameMap>().AsSingle();
    container_.Bind<IAssetLoader>().To<AssetLoader>().AsSingle();
    auto audio = engine::GameObject::Create("Scene Audio");
    // Comes after the bindings above and gets an audio source of its own, on an object made for
    // it.
    LessonPlaybackBindings::Install(container_, audio->AddComponent<engine::AudioSource>());
  }

  // Resolved on first use and then kept, so a test can prepare entries before the player exists.
  // The cast relies on the bound player being a LessonTimelinePlayer.
  LessonTimelinePlayer& Player() {
    if (!player_) {
      player_ = std::dynamic_pointer_cast<LessonTimelinePlayer>(container_.Resolve<ILessonTimelinePlayer>());
    }
    return *player_;
  }
  // Lets the cue applications and loads that are under way finish.
  void Settle() { Frames(4); }

  std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    for (const auto& object : Scene().Selection().Selection()->Selected()) {
      // The selection may still hold objects that were destroyed meanwhile; these are skipped, so
      // the result can be shorter than the selection.
      if (engine::IsAlive(object)) names.push_back(object->GetName());
    }
    return names;
  }
  std::string LogText() const {
    std::string text;
    for (const auto& line : log_->lines) text += line.level + ": " + line.message + "\n";
    return text;
  }
  int Warnings(std::string_view containing) const {
    int count = 0;
    // The comparison adds 0 or 1, so a warning counts once even if it contains the text twice. An
    // empty text counts all warnings.
    for (const auto& line : log_->Warnings()) count += line.message.find(containing) != std::string::npos;
    return count;
  }

  std::shared_ptr<FixedEntryCatalog> catalog_ = std::make_shared<FixedEntryCatalog>();
  std::shared_ptr<LessonTimelinePlayer> player_;
};

}  // namespace velmora::learning::testing

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ContentTestSupport.h"
#include "gallery/GalleryCatalogText.h"
#include "gallery/IGalleryCatalog.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {

// Keeps every progress report.
class RecordingProgress final : public IProgress<GalleryLoadProgress> {
 public:
  void Report(GalleryLoadProgress value) override { reports.push_back(value); }
  std::vector<GalleryLoadProgress> reports;
};

// Content tests of the gallery: catalogues of the test's own in the assets
// folder, small PNG images, and a way to run a task to its end (in real
// time too: image files are decoded on a worker thread).
class GalleryContentTest : public ContentTest {
 protected:
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(UntilReal([&] { return task.IsCompleted(); })) << "the task did not end";
    return task.Result();
  }
  void AwaitVoid(engine::Task<void> task) {
    EXPECT_TRUE(UntilReal([&] { return task.IsCompleted(); })) << "the task did not end";
  }

  // A content catalogue listing `count` images (full and preview) for the
  // entries of a catalogue with paths images/<n>.png, plus the given
  // catalogue text entries.
  void WriteImages(int count, bool previews = true, const std::string& extraEntries = "") {
    std::string entries;
    auto png = TestPng(4, 3, engine::Color(0.5f, 0.2f, 0.1f, 1));
    for (int i = 0; i < count; ++i) {
      std::string name = std::to_string(i) + ".png";
      WriteAsset("gallery/full/" + name, AsText(png));
      entries += R"({"Address": "gallery/full/images/)" + name + R"(", "Type": "texture", "InternalId": "gallery/full/)" +
                 name + R"("},)";
      if (previews) {
        WriteAsset("gallery/preview/" + name, AsText(png));
        entries += R"({"Address": "gallery/preview/)" + name +
                   R"(", "Type": "texture", "InternalId": "gallery/preview/)" + name + R"("},)";
      }
    }
    entries += extraEntries;
    if (!entries.empty() && entries.back() == ',') entries.pop_back();
    WriteCatalog(R"({"Entries": [)" + entries + "]}");
  }

  static std::vector<GalleryEntry> Entries(int count) {
    std::vector<GalleryEntry> entries;
    for (int i = 0; i < count; ++i) {
      GalleryEntry entry;
      entry.Index = i;
      entry.Category = "muscles";
      entry.ImagePath = "images/" + std::to_string(i) + ".png";
      entries.push_back(entry);
    }
    return entries;
  }
  static GalleryCatalogResultPtr Result(int count) {
    return GalleryCatalogText::Parsed("content", "", "t", Entries(count));
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

}  // namespace velmora::testing

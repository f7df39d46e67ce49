#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/UIDocument.h"

namespace velmora {

// A production tool that writes PNG images of scrolling pages in a batch:
// for each entry of its list it asks the scene to show the entry's page,
// captures the page's whole height strip by strip through the engine's
// screen capture (scrolling between strips) and writes it to the entry's
// output path. Relative paths are taken below the persistent data folder.
class ScreenshotTool : public engine::MonoBehaviour {
 public:
  static constexpr int kDefaultWidth = 768;
  static constexpr int kDefaultHeight = 553;
  static constexpr char kListSeparator = '|';
  // The scroll view of the captured page, by element name.
  static constexpr std::string_view kScrollViewName = "capture-scroll";

  using Deps = engine::Inject<ILogService>;
  void Construct(std::shared_ptr<ILogService> log) { log_ = std::move(log); }

  void SetEntries(std::string entries) { entries_ = std::move(entries); }
  void SetOutputPaths(std::string paths) { outputPaths_ = std::move(paths); }
  void SetResolution(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetDocument(std::shared_ptr<engine::ui::UIDocument> document) { document_ = std::move(document); }
  // Raised with each entry before its page is captured, so that the scene
  // can show that page.
  engine::Event<const std::string&>& PageRequested() { return pageRequested_; }

  // Runs the batch as a coroutine of this component.
  engine::CoroutineHandle StartBatch();
  bool IsRunning() const { return batch_.IsRunning(); }

  // A '|'-separated list without its blank entries.
  static std::vector<std::string> SplitList(std::string_view text);

 private:
  engine::Routine RunBatch();
  engine::Routine CapturePage(std::filesystem::path output);
  void SetSoundAndAutosaveEnabled(bool enabled);

  std::shared_ptr<ILogService> log_;
  std::string entries_;
  std::string outputPaths_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  std::shared_ptr<engine::ui::UIDocument> document_;
  engine::Event<const std::string&> pageRequested_;
  engine::CoroutineHandle batch_;
  std::vector<std::shared_ptr<engine::Behaviour>> paused_;
};

}  // namespace velmora

/*
 * Captures a batch of scrolling pages to PNG files. RunBatch pairs entries with output paths,
 * silences sounds and the viewer state drivers, then for each pair raises the page request and
 * runs CapturePage. CapturePage scrolls through the page, reads the visible part of the screen at
 * the end of a frame and joins the strips into one texture. The work is spread over frames by
 * coroutines, because layout and scrolling need frames to take effect before pixels are read.
 */
#include "viewer/screenshot/ScreenshotTool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/core/Window.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/ScreenCapture.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "viewer/state/ViewerStateDriver.h"

namespace velmora {

namespace {

// The most frames CapturePage waits for the page to get a layout height.
constexpr int kLayoutWaits = 10;

std::filesystem::path Resolve(const std::string& path) {
  std::filesystem::path target(path);
  if (target.is_relative()) target = engine::Runtime::Current().PersistentDataPath() / target;
  return target;
}

// Copies rows of one texture into another (both bottom row first).
void CopyRows(const engine::Texture2D& from, int fromRow, engine::Texture2D& to, int toRow, int rows) {
  // The narrower width is copied, so no row runs past the end of either texture.
  int width = std::min(from.Width(), to.Width());
  auto& target = to.MutablePixels();
  for (int i = 0; i < rows; ++i) {
    // Pixels take 4 bytes each: in a target 768 wide, row 3 starts at byte 3 x 768 x 4 = 9216.
    std::memcpy(&target[static_cast<std::size_t>((toRow + i) * to.Width()) * 4],
                &from.Pixels()[static_cast<std::size_t>((fromRow + i) * from.Width()) * 4],
                static_cast<std::size_t>(width) * 4);
  }
}

}  // namespace

std::vector<std::string> ScreenshotTool::SplitList(std::string_view text) {
  return engine::text::Split(text, kListSeparator, engine::text::SplitTrim | engine::text::SplitRemoveEmpty);
}

engine::CoroutineHandle ScreenshotTool::StartBatch() {
  // Two batches would scroll the same page and share paused_, so the running one is stopped first.
  if (batch_.IsRunning()) StopCoroutine(batch_);
  batch_ = StartCoroutine(RunBatch());
  return batch_;
}

void ScreenshotTool::SetSoundAndAutosaveEnabled(bool enabled) {
  if (!enabled) {
    // Neither sounds nor a saved viewer state belong to a capture run.
    auto& scene = engine::Runtime::Current().GetScene();
    for (auto& source : scene.FindObjectsOfType<engine::AudioSource>(true)) {
      // Only enabled components are remembered, so that resuming does not switch on something that
      // was off before the batch.
      if (source->IsEnabled()) paused_.push_back(source);
    }
    for (auto& driver : scene.FindObjectsOfType<ViewerStateDriver>(true)) {
      if (driver->IsEnabled()) paused_.push_back(driver);
    }
  }
  for (const auto& behaviour : paused_) {
    // A component may have been destroyed while the batch ran.
    if (engine::IsAlive(behaviour)) behaviour->SetEnabled(enabled);
  }
  if (enabled) paused_.clear();
}

engine::Routine ScreenshotTool::RunBatch() {
  engine::Window::SetResolution(width_, height_, engine::Window::Mode());
  co_yield nullptr;
  auto entries = SplitList(entries_);
  auto outputs = SplitList(outputPaths_);
  // Entry i belongs to output i, counted after blanks are dropped; the surplus of the longer list
  // is ignored. Three entries and two outputs give two captures.
  std::size_t count = std::min(entries.size(), outputs.size());
  if (count == 0) co_return;
  log_->Info("Capturing " + std::to_string(count) + " pages at " + std::to_string(width_) + " x " +
             std::to_string(height_));
  SetSoundAndAutosaveEnabled(false);
  for (std::size_t i = 0; i < count; ++i) {
    pageRequested_.Invoke(entries[i]);
    // Gives the scene a frame to show the requested page.
    co_yield nullptr;
    auto output = Resolve(outputs[i]);
    std::error_code error;
    // The error code overload keeps a failure from throwing out of the coroutine; a folder that
    // could not be made shows up later as a failed write.
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), error);
    co_yield CapturePage(output);
    if (std::filesystem::exists(output, error)) log_->Info("Captured " + output.string());
    co_yield nullptr;
  }
  SetSoundAndAutosaveEnabled(true);
  co_yield engine::WaitForSeconds{0.35f};
}

// Works in screen pixels: panel lengths are multiplied by the panel's scale, and scroll offsets
// are divided by it again when set. The output texture has the full content height, while each
// strip has the viewport's height.
engine::Routine ScreenshotTool::CapturePage(std::filesystem::path output) {
  auto root = document_ ? document_->RootVisualElement() : nullptr;
  auto scroll = root ? root->Q<engine::ui::ScrollView>(kScrollViewName) : nullptr;
  if (!scroll) {
    log_->Warning("No page to capture for " + output.string() + ": the document or its scroll view is missing.");
    co_return;
  }
  // Leaves early once both content and viewport have a height. Running out of waits is no error
  // here; the height check below rejects a page that still has none.
  for (int wait = 0; wait < kLayoutWaits; ++wait) {
    if (scroll->ContentContainerElement().Layout().height > 0 && scroll->ContentViewport().Layout().height > 0) break;
    co_yield nullptr;
  }
  co_yield nullptr;
  co_yield engine::WaitForEndOfFrame{};

  auto* panel = document_->GetPanel();
  float scale = panel ? panel->ScaleFactor() : 1.0f;
  auto viewport = scroll->ContentViewport().WorldBound();
  int contentHeight = static_cast<int>(std::lround(scroll->ContentContainerElement().Layout().height * scale));
  int viewportHeight = static_cast<int>(std::lround(viewport.height * scale));
  // Also keeps the loop below from running with a viewport of no height, in which it could not
  // advance.
  if (contentHeight <= 0 || viewportHeight <= 0) {
    log_->Warning("The page for " + output.string() + " has no height to capture.");
    co_return;
  }
  // The viewport's bottom row on the screen (the screen counts from the bottom).
  int viewportBottom = engine::Screen::Height() - static_cast<int>(std::lround((viewport.y + viewport.height) * scale));
  int width = engine::Screen::Width();
  // Remembered so that the page is put back where it was, also when a read fails.
  auto startOffset = scroll->ScrollOffset();
  float range = scroll->ScrollRange().y * scale;

  auto result = std::make_shared<engine::Texture2D>(width, contentHeight, "Page capture");
  int captured = 0;
  while (captured < contentHeight) {
    // The content rows that show now start at the scroll offset.
    int shownFrom = static_cast<int>(std::lround(scroll->ScrollOffset().y * scale));
    // Cut at the content's end, since a page shorter than the viewport leaves empty space below
    // it.
    int end = std::min(shownFrom + viewportHeight, contentHeight);
    auto strip = std::make_shared<engine::Texture2D>(width, viewportHeight, "Page strip");
    if (!engine::ScreenCapture::ReadPixels(*strip, engine::Rect(0, static_cast<float>(viewportBottom),
                                                                static_cast<float>(width),
                                                                static_cast<float>(viewportHeight)),
                                           0, 0)) {
      // Both textures are destroyed and the scroll position restored before leaving; no partial
      // image is written.
      engine::Object::Destroy(strip);
      engine::Object::Destroy(result);
      scroll->SetScrollOffset(startOffset);
      co_return;
    }
    // Content row r (from the top) is strip row r - shownFrom from the top;
    // textures count rows from the bottom.
    int rows = end - captured;
    // With content 1000 high and a viewport of 400, the strips start at 0, 400 and 600. The last
    // one ends at 1000 with 800 rows already captured, so only its bottom 200 rows are copied, to
    // target row 0. A page 300 high fills strip rows 100 to 399, hence the start at 400 - 300 =
    // 100.
    CopyRows(*strip, viewportHeight - (end - shownFrom), *result, contentHeight - end, rows);
    engine::Object::Destroy(strip);
    captured = end;
    if (captured >= contentHeight) break;
    // The offset cannot pass the scroll range, so the last strip may overlap the one before it;
    // the row count above leaves the overlap out.
    float next = std::min(static_cast<float>(captured), range);
    scroll->SetScrollOffset(engine::Vector2(startOffset.x, next / scale));
    // The new offset must be laid out and drawn before the next read, or the strip would show the
    // old position.
    co_yield nullptr;
    co_yield engine::WaitForEndOfFrame{};
  }
  scroll->SetScrollOffset(startOffset);
  auto png = engine::ImageCodec::EncodeToPNG(*result);
  std::string error;
  if (!engine::files::WriteAtomically(output, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                      &error)) {
    log_->Error("Cannot write the page capture " + output.string() + ": " + error);
  }
  // Reached after a failed write too, so the texture is released either way.
  engine::Object::Destroy(result);
}

}  // namespace velmora

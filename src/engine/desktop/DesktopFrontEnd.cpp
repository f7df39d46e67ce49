#include "engine/desktop/DesktopFrontEnd.h"

#include <algorithm>
#include <malloc.h>
#include <thread>

#include <SDL2/SDL.h>

#include "engine/core/Clipboard.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Window.h"
#include "engine/desktop/FontTextMeasurer.h"
#include "engine/desktop/SdlAudioOutput.h"
#include "engine/desktop/SdlClipboard.h"
#include "engine/desktop/SdlInputBackend.h"
#include "engine/desktop/SdlLibrary.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/desktop/UiEventRouter.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/scene/AudioSystem.h"
#include "engine/scene/ScreenCapture.h"

namespace engine {

namespace {

// A software GL driver builds each frame's triangle lists in tens of
// megabytes of small blocks and frees them once the frame is drawn. With the
// C library's default, memory freed at the top of the heap goes back to the
// system at once, so every frame faults all those pages in again (zeroed by
// the kernel) — on the sample model that was more than half of the main
// thread's time. Kept, the next frame reuses them. Allocations up to 32 MB
// come from the heap for the same reason.
void KeepFreedMemoryForTheNextFrame() {
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    return true;
  }();
  (void)kept;
}

}  // namespace

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(const DesktopOptions& options, std::string& error) {
  if (!Runtime::HasCurrent()) {
    error = "The desktop front-end needs a running engine.";
    return nullptr;
  }
  KeepFreedMemoryForTheNextFrame();
  std::unique_ptr<DesktopFrontEnd> frontEnd(new DesktopFrontEnd());
  frontEnd->options_ = options;
  frontEnd->window_ = SdlWindow::Open(options, error);
  if (!frontEnd->window_) return nullptr;
  if (!frontEnd->scene_.Initialize(error)) {
    error = "The renderer could not start: " + error;
    return nullptr;
  }
  frontEnd->font_ = FontAtlas::Open(error);
  if (!frontEnd->font_) return nullptr;
  if (!frontEnd->ui_.Initialize(*frontEnd->font_, error)) {
    error = "The UI renderer could not start: " + error;
    return nullptr;
  }
  frontEnd->measurer_ = std::make_shared<FontTextMeasurer>(*frontEnd->font_);
  auto* self = frontEnd.get();
  frontEnd->frame_ = std::make_shared<GlFrameTarget>([self](int width, int height) { self->DrawInto(width, height); });
  frontEnd->input_ = std::make_shared<SdlInputBackend>(frontEnd->window_);
  frontEnd->router_ = std::make_shared<UiEventRouter>(frontEnd->window_);
  frontEnd->input_->SetEventObserver([router = frontEnd->router_](const SDL_Event& event) { router->Handle(event); });
  if (options.audio) {
    std::string reason;
    frontEnd->audio_ = SdlAudioOutput::Open(reason);
    if (!frontEnd->audio_->HasDevice()) Debug::Log("Sound is off (" + reason + "); playback stays silent.");
  }

  Window::SetBackend(frontEnd->window_);
  Input::SetBackend(frontEnd->input_);
  ScreenCapture::SetBackend(frontEnd->frame_);
  if (frontEnd->audio_) AudioSystem::SetOutput(frontEnd->audio_);
  Clipboard::SetBackend(std::make_shared<SdlClipboard>());
  auto& runtime = Runtime::Current();
  frontEnd->MeasureWithFont();
  frontEnd->measureHook_ = runtime.AddFrameHook(FramePhase::PreRender, [self] { self->MeasureWithFont(); });
  frontEnd->renderHook_ = runtime.AddFrameHook(FramePhase::Render, [self] { self->DrawFrame(); });
  frontEnd->presentHook_ = runtime.AddFrameHook(FramePhase::EndOfFrame, [self] { self->Present(); });
  frontEnd->hooked_ = true;
  frontEnd->lastPresent_ = std::chrono::steady_clock::now();
  return frontEnd;
}

DesktopFrontEnd::~DesktopFrontEnd() {
  if (hooked_ && Runtime::HasCurrent()) {
    auto& runtime = Runtime::Current();
    runtime.RemoveFrameHook(FramePhase::PreRender, measureHook_);
    runtime.RemoveFrameHook(FramePhase::Render, renderHook_);
    runtime.RemoveFrameHook(FramePhase::EndOfFrame, presentHook_);
  }
  if (hooked_) {
    for (auto* panel : ui::PanelRegistry::Panels()) {
      if (&panel->TextMeasurer() == measurer_.get()) panel->SetTextMeasurer(nullptr);
    }
    Input::SetBackend(nullptr);
    ScreenCapture::SetBackend(nullptr);
    Clipboard::SetBackend(nullptr);
    if (audio_ && AudioSystem::Output() == audio_) AudioSystem::SetOutput(nullptr);
    Window::SetBackend(nullptr);
  }
  if (window_) {
    if (frame_) frame_->Release();
    scene_.Release();
    ui_.Release();
    if (font_) font_->ReleaseTexture();
  }
  audio_.reset();
  input_.reset();
  window_.reset();
}

void DesktopFrontEnd::MeasureWithFont() {
  for (auto* panel : ui::PanelRegistry::Panels()) {
    if (&panel->TextMeasurer() != measurer_.get()) panel->SetTextMeasurer(measurer_);
  }
}

void DesktopFrontEnd::DrawFrame() {
  if (Sdl().GetWindowFlags(window_->Handle()) & SDL_WINDOW_MINIMIZED) return;
  auto start = std::chrono::steady_clock::now();
  int width = std::max(1, Screen::Width()), height = std::max(1, Screen::Height());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawInto(width, height);
  frame_->Drawn(width, height);
  lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DesktopFrontEnd::DrawInto(int width, int height) {
  scene_.Draw(Runtime::Current().GetScene(), width, height);
  ui_.Draw(width, height);
}

void DesktopFrontEnd::Present() {
  window_->Swap();
  frame_->Presented();
  auto now = std::chrono::steady_clock::now();
  bool realTime = Runtime::HasCurrent() && Runtime::Current().Clock() == ClockMode::Real;
  if (realTime && options_.vsync) {
    // A swap that waits for the display already takes a whole refresh; a
    // display that does not pace it (a virtual one) is held to its rate here,
    // a little under the period so that a real vertical sync is never missed.
    auto period = std::chrono::duration<double>(0.97 / window_->RefreshRate());
    auto due = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    if (now < due) {
      std::this_thread::sleep_until(due);
      now = std::chrono::steady_clock::now();
    }
  }
  lastPresent_ = now;
}

}  // namespace engine

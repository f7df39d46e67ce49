/*
 * Forwards the static window calls to one process-wide backend, and implements the headless
 * backend that stands in by default.
 */
#include "engine/core/Window.h"

#include "engine/core/Screen.h"

namespace engine {

namespace {

// Created on first use, so calls made during static initialisation still find a backend. The
// reference lets SetBackend replace the pointer.
std::shared_ptr<IWindowBackend>& CurrentBackend() {
  static std::shared_ptr<IWindowBackend> backend = std::make_shared<HeadlessWindowBackend>();
  return backend;
}

}  // namespace

void HeadlessWindowBackend::Minimize() { calls_.push_back({"Minimize"}); }

void HeadlessWindowBackend::SetResolution(int width, int height, FullScreenMode mode) {
  calls_.push_back({"SetResolution", width, height, mode});
  mode_ = mode;
  Screen::SetSize(width, height);
  // Every mode but Windowed counts as full screen here, MaximizedWindow included.
  Screen::SetFullScreen(mode != FullScreenMode::Windowed);
}

void Window::Minimize() { Backend().Minimize(); }
FullScreenMode Window::Mode() { return Backend().Mode(); }
Resolution Window::DisplayResolution() { return Backend().DisplayResolution(); }
void Window::SetResolution(int width, int height, FullScreenMode mode) { Backend().SetResolution(width, height, mode); }

void Window::SetBackend(std::shared_ptr<IWindowBackend> backend) {
  // This releases the previous backend, so references from Backend() or Headless() must not be
  // kept across the call.
  CurrentBackend() = backend ? std::move(backend) : std::make_shared<HeadlessWindowBackend>();
}

IWindowBackend& Window::Backend() { return *CurrentBackend(); }

HeadlessWindowBackend* Window::Headless() { return dynamic_cast<HeadlessWindowBackend*>(CurrentBackend().get()); }

}  // namespace engine

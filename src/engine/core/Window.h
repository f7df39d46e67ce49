#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// How the application window covers the display.
enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

struct Resolution {
  int width = 0;
  int height = 0;
};

// What a window system offers the application: minimise, the display's
// resolution, and switching between windowed and full-screen sizes.
class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  virtual void Minimize() = 0;
  virtual FullScreenMode Mode() const = 0;
  virtual Resolution DisplayResolution() const = 0;
  virtual void SetResolution(int width, int height, FullScreenMode mode) = 0;
};

// Without a window: records every request, keeps the mode asked for and
// resizes the Screen, so that headless runs and tests see what would happen.
class HeadlessWindowBackend : public IWindowBackend {
 public:
  struct Call {
    std::string operation;  // "Minimize" or "SetResolution"
    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::Windowed;
  };

  void Minimize() override;
  FullScreenMode Mode() const override { return mode_; }
  Resolution DisplayResolution() const override { return display_; }
  void SetResolution(int width, int height, FullScreenMode mode) override;

  void SetMode(FullScreenMode mode) { mode_ = mode; }
  void SetDisplayResolution(Resolution display) { display_ = display; }
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  FullScreenMode mode_ = FullScreenMode::Windowed;
  Resolution display_{1920, 1080};
  std::vector<Call> calls_;
};

// The application's window, through a replaceable backend. The desktop
// front-end installs its own; until then a HeadlessWindowBackend answers.
class Window {
 public:
  static void Minimize();
  static FullScreenMode Mode();
  static Resolution DisplayResolution();
  static void SetResolution(int width, int height, FullScreenMode mode);

  // Installs a backend; null restores a fresh headless one.
  static void SetBackend(std::shared_ptr<IWindowBackend> backend);
  static IWindowBackend& Backend();
  // The headless backend when it is the current one, else null.
  static HeadlessWindowBackend* Headless();
};

}  // namespace engine

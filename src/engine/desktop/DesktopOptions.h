#pragma once

#include <string>

namespace engine {

// How the desktop front-end opens its window.
struct DesktopOptions {
  std::string title = "Velmora";
  // The window's size when no size was remembered, or
  // always when rememberPlacement is off.
  int width = 1280;
  int height = 800;
  // The smallest window the application's screens are laid out for (a
  // narrow and tall 480 x 800 and a small 800 x 600 both fit): the window
  // refuses to be made smaller, by the user or by code, and a remembered or
  // asked-for size below it is raised to it.
  int minimumWidth = 480;
  int minimumHeight = 600;
  // Restores and records the window's size and position in the preferences.
  bool rememberPlacement = true;
  bool resizable = true;
  // Opens the window without showing it (benchmarks).
  bool hidden = false;
  // Waits for the display's refresh when presenting; without a working
  // vertical sync a real-time run is held to the display's rate instead.
  bool vsync = true;
  // Opens the sound device (playback stays silent and timed without one).
  bool audio = true;
};

}  // namespace engine

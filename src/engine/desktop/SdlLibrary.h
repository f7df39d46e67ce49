#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace engine {

// The SDL functions the desktop front end calls, taken from the SDL library
// when the first window or sound device opens. A headless run never loads
// SDL, nor the window system's and sound server's libraries SDL links.
#define VELMORA_SDL_FUNCTIONS(X)                                                                              \
  X(CloseAudioDevice) X(CreateWindow) X(DestroyWindow) X(GL_CreateContext) X(GL_DeleteContext)             \
  X(GL_GetDrawableSize) X(GL_MakeCurrent) X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_SwapWindow)        \
  X(GetClipboardText) X(GetClosestDisplayMode) X(GetCurrentDisplayMode) X(GetDesktopDisplayMode) X(GetDisplayBounds)           \
  X(GetDisplayDPI) X(GetDisplayUsableBounds) X(GetError) X(GetModState) X(GetNumVideoDisplays)             \
  X(GetQueuedAudioSize) X(GetWindowDisplayIndex) X(GetWindowFlags) X(GetWindowID) X(GetWindowPosition)     \
  X(GetWindowSize) X(HasIntersection) X(InitSubSystem) X(MaximizeWindow) X(MinimizeWindow)                 \
  X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(QueueAudio) X(RestoreWindow) X(SetClipboardText)   \
  X(SetWindowDisplayMode) X(SetWindowFullscreen) X(SetWindowMinimumSize) X(SetWindowSize) X(free)
// Functions an older SDL may lack: null when it does.
#define VELMORA_SDL_OPTIONAL_FUNCTIONS(X) X(GetPrimarySelectionText) X(SetPrimarySelectionText)

class SdlLibrary {
 public:
  // Loads SDL once (later calls return the same table); null, with the
  // reason in `error`, when it cannot be loaded.
  static const SdlLibrary* Load(std::string& error);

  // The loaded table. Only code that runs once a window or a sound device is
  // open calls it: opening either loaded the library.
  static const SdlLibrary& Get();

#define VELMORA_SDL_SLOT(name) decltype(&::SDL_##name) name = nullptr;
  VELMORA_SDL_FUNCTIONS(VELMORA_SDL_SLOT)
  VELMORA_SDL_OPTIONAL_FUNCTIONS(VELMORA_SDL_SLOT)
#undef VELMORA_SDL_SLOT
};

// The loaded SDL functions: `Sdl().CreateWindow(...)`.
inline const SdlLibrary& Sdl() { return SdlLibrary::Get(); }

}  // namespace engine

#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/IInputBackend.h"

namespace engine {

class SdlWindow;

// The engine's input source over SDL's event queue. Each poll (the start of
// the frame's Input phase) drains the queue: mouse, wheel, key and touch
// events become engine input events in screen pixels from the bottom-left;
// window events go to the window (size, placement, focus); closing the
// window or the session asks the application to quit. Key repeats are not
// new presses. Text typed (SDL's text input, which carries composed and IME
// text) is offered to the text handler when one is set.
class SdlInputBackend final : public IInputBackend {
 public:
  explicit SdlInputBackend(std::shared_ptr<SdlWindow> window);

  void PollEvents(std::vector<InputEvent>& events) override;

  // Receives every SDL event before it is translated (the UI layer's router).
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }
  // Receives typed text (UTF-8).
  void SetTextHandler(std::function<void(const std::string&)> handler) { textHandler_ = std::move(handler); }

  // Translates one SDL event (exposed for the event pump and tests).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& events);

 private:
  Vector2 ScreenPoint(int x, int y) const;
  int FingerId(SDL_FingerID finger, bool releasing);

  std::shared_ptr<SdlWindow> window_;
  std::function<void(const SDL_Event&)> observer_;
  std::function<void(const std::string&)> textHandler_;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas/ListenerEvent.h"
#include "engine/ui/canvas/Selectable.h"
#include "engine/ui/canvas/Text.h"

namespace engine {
class Texture2D;
}

namespace engine::canvas {

// A canvas drop-down: a list of options and the chosen one's index. The
// index is kept within the options (0 when there are none); the caption text
// shows the chosen option after RefreshShownValue (setting the value
// refreshes it too).
class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Texture2D> image;
  };

  const std::vector<OptionData>& Options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);

  int Value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  ListenerEvent<int>& OnValueChanged() { return onValueChanged_; }

  const std::shared_ptr<Text>& CaptionText() const { return caption_; }
  void SetCaptionText(std::shared_ptr<Text> caption);
  // Shows the chosen option's text in the caption (empty without options).
  void RefreshShownValue();

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }

 private:
  int Clamp(int value) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  bool expanded_ = false;
  std::shared_ptr<Text> caption_;
  ListenerEvent<int> onValueChanged_;
};

}  // namespace engine::canvas

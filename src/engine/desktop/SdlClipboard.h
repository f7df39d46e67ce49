#pragma once

#include "engine/core/IClipboardBackend.h"

namespace engine {

// The desktop's clipboard and primary selection through SDL (open once a
// window is). An SDL without the primary selection functions answers null
// for the selection and keeps none.
class SdlClipboard final : public IClipboardBackend {
 public:
  void SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
  void SetPrimarySelection(const std::string& text) override;
  std::optional<std::string> GetPrimarySelection() override;
};

}  // namespace engine

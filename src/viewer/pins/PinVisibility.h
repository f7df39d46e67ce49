/*
 * Keeps one flag that suppresses pins and raises an event only when its value really changes.
 */
#pragma once

#include "viewer/pins/IPinVisibility.h"

namespace velmora {

class PinVisibility : public IPinVisibility {
 public:
  bool ArePinsSuppressed() const override { return suppressed_; }
  void SetPinsSuppressed(bool suppressed) override {
    if (suppressed == suppressed_) return;
    // Stored before the event, so a listener that calls ArePinsSuppressed already gets the new
    // value.
    suppressed_ = suppressed;
    suppressedChanged_.Invoke(suppressed);
  }
  engine::Event<bool>& SuppressedChanged() override { return suppressedChanged_; }

 private:
  bool suppressed_ = false;
  engine::Event<bool> suppressedChanged_;
};

}  // namespace velmora

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/overlay/ILoadingOverlay.h"

namespace velmora::testing {

// The loading overlay double of every test: counts its holders as the real
// overlay does (never below none), and keeps the text of every hold and the
// number of Show and Release calls.
class CountingOverlay final : public ILoadingOverlay, public std::enable_shared_from_this<CountingOverlay> {
 public:
  LoadingOverlayToken Acquire(std::string_view text) override {
    ++holders;
    texts.emplace_back(text);
    return LoadingOverlayToken(weak_from_this());
  }
  void Show(std::string_view text) override {
    ++holders;
    ++shows;
    texts.emplace_back(text);
  }
  void Release() override {
    ++releases;
    if (holders > 0) --holders;
  }

  int holders = 0;
  int shows = 0;
  int releases = 0;
  std::vector<std::string> texts;
};

}  // namespace velmora::testing

#pragma once

#include <functional>
#include <memory>

#include "engine/core/MainThreadDispatcher.h"

namespace velmora {

// A receiver of progress reports.
template <class T>
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void Report(T value) = 0;
};

template <class T>
using ProgressPtr = std::shared_ptr<IProgress<T>>;

// Delivers each report to its handler through the main thread's queue: the
// handler runs in a later pass of the frame loop, never inside the call
// that reports.
template <class T>
class Progress : public IProgress<T> {
 public:
  explicit Progress(std::function<void(T)> handler)
      : handler_(std::make_shared<std::function<void(T)>>(std::move(handler))) {}

  void Report(T value) override {
    engine::MainThreadDispatcher::EnqueueOnMainThread([handler = handler_, value] { (*handler)(value); });
  }

 private:
  std::shared_ptr<std::function<void(T)>> handler_;
};

// Forwards each report, multiplied by a factor, to another receiver.
class ScaledProgress : public IProgress<float> {
 public:
  ScaledProgress(ProgressPtr<float> target, float factor) : target_(std::move(target)), factor_(factor) {}
  void Report(float value) override { target_->Report(value * factor_); }

 private:
  ProgressPtr<float> target_;
  float factor_;
};

// Reports to a receiver that may be absent.
template <class T>
void ReportTo(const ProgressPtr<T>& progress, T value) {
  if (progress) progress->Report(std::move(value));
}

}  // namespace velmora

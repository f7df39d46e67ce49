#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// A picture read and decoded on the engine's workers, its texture made on
// the main thread once the job is back:
//
//   engine::ImageDecodeJob job;
//   job.file = path;
//   job.options.pixelBudget = engine::ImageCodec::kScreenPixelBudget;
//   auto decoded = co_await engine::ImageDecodeJob::RunAsync(std::move(job), token);
//   if (decoded.texture) ...
//
// The worker touches only what the job holds: the file, or bytes that stay
// unchanged while it runs (their owner is held by the job), and the
// `afterDecode` step, which runs on the worker too and may write or delete
// files. The token works as WorkerPool::RunAsync's: cancelled before the job
// starts, nothing is read; cancelled while it runs, the task ends canceled
// at once and what it decoded is dropped.
struct ImageDecodeJob {
  // Read by the worker when `bytes` is empty.
  std::filesystem::path file;
  std::span<const std::uint8_t> bytes;
  std::shared_ptr<const void> bytesOwner;
  ImageDecodeOptions options;
  // Runs on the worker after the decode, with its outcome and the bytes it
  // read; what it returns is reported as `afterError` (empty: nothing).
  std::function<std::string(bool decoded, std::span<const std::uint8_t> bytes)> afterDecode;

  struct Result {
    // Null when the file could not be read or the bytes did not decode.
    std::shared_ptr<Texture2D> texture;
    std::string error;
    std::string afterError;
  };
  static Task<Result> RunAsync(ImageDecodeJob job, CancellationToken token = {});
};

}  // namespace engine

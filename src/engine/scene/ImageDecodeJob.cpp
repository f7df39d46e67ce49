/*
 * Runs one picture job in two halves around a co_await. The lambda given to the worker pool reads
 * the file if no bytes came with the job, decodes, downscales and calls the `afterDecode` step.
 * The coroutine then resumes with the outcome and turns the pixels into a texture.
 */
#include "engine/scene/ImageDecodeJob.h"

#include <optional>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/WorkerPool.h"

namespace engine {

namespace {

struct Decoded {
  bool decoded = false;
  ImageCodec::DecodedImage image;
  std::string error;
  std::string afterError;
};

}  // namespace

Task<ImageDecodeJob::Result> ImageDecodeJob::RunAsync(ImageDecodeJob job, CancellationToken token) {
  // Copied before `job` is moved from, because MakeTexture needs the options after the await.
  const ImageDecodeOptions options = job.options;
  // The lambda shares ownership, so the job outlives a task that ends canceled while the worker is
  // still busy.
  auto shared = std::make_shared<const ImageDecodeJob>(std::move(job));
  Decoded done = co_await WorkerPool::Current().RunAsync<Decoded>(
      [shared](const CancellationToken& cancel) {
        Decoded outcome;
        if (cancel.IsCancellationRequested()) return outcome;
        // Owns what `bytes` views after a file read, so it must live until `afterDecode` has
        // returned.
        std::optional<std::vector<std::uint8_t>> read;
        std::span<const std::uint8_t> bytes = shared->bytes;
        if (bytes.empty()) {
          read = files::ReadAllBytes(shared->file);
          if (read) bytes = *read;
          else outcome.error = "cannot read " + shared->file.string();
        }
        // A file that was read but is empty still goes to the decoder, which then decides the
        // outcome; only a failed read skips it.
        if (read || !bytes.empty()) {
          outcome.decoded = ImageCodec::DecodePixels(bytes, outcome.image, &outcome.error, shared->options.pixelBudget);
          if (outcome.decoded) ImageCodec::DownscaleToFit(outcome.image, shared->options.maxSize);
        }
        if (shared->afterDecode) outcome.afterError = shared->afterDecode(outcome.decoded, bytes);
        return outcome;
      },
      token);
  Result result;
  result.error = std::move(done.error);
  result.afterError = std::move(done.afterError);
  if (done.decoded) result.texture = ImageCodec::MakeTexture(std::move(done.image), options);
  co_return result;
}

}  // namespace engine

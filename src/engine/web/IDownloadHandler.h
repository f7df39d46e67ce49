#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace engine {

// Receives the body of a web request's answer. The request calls, on the
// main thread and in this order: Begin once (before the first bytes, or at
// the end when the answer had no body), ReceiveData for each piece, and
// Complete exactly once on every path (success, failure, abort, shutdown).
//
// This is the seam for handlers beyond memory and file (decoded textures,
// audio clips): a handler that cannot take the data returns false from
// Begin, ReceiveData or Complete and says why in Error(); the request then
// ends as a data-processing error with that text.
class IDownloadHandler {
 public:
  virtual ~IDownloadHandler() = default;

  // expectedLength: the announced body length, 0 when unknown.
  virtual bool Begin(std::uint64_t expectedLength) = 0;
  virtual bool ReceiveData(std::span<const std::uint8_t> bytes) = 0;
  // succeeded: the transfer ended as a success (status below 400, body in
  // full). A handler that keeps a file or decodes content does it only then.
  virtual bool Complete(bool succeeded) = 0;

  // The most body bytes the handler takes. The request stops receiving
  // past it already on the network thread: the handler is given the body up
  // to one byte beyond (and the announced length), so that it refuses by
  // its own rule, and no more.
  virtual std::uint64_t MaxBytes() const { return std::numeric_limits<std::uint64_t>::max(); }

  // Why the handler failed; empty when it did not.
  virtual std::string Error() const = 0;
  // The body kept in memory (empty for handlers that keep none).
  virtual std::span<const std::uint8_t> Data() const = 0;
  // The body as text (UTF-8 as received).
  std::string Text() const {
    auto data = Data();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

}  // namespace engine

#include "engine/core/Clipboard.h"

#include <mutex>

namespace engine {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::string& Stored() {
  static std::string text;
  return text;
}
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard guard(Lock());
    Stored() = std::string(text);
    sink = Sink();
  }
  if (sink) sink(std::string(text));
}

std::string Clipboard::GetText() {
  std::lock_guard guard(Lock());
  return Stored();
}

void Clipboard::SetSink(std::function<void(const std::string&)> sink) {
  std::lock_guard guard(Lock());
  Sink() = std::move(sink);
}

}  // namespace engine

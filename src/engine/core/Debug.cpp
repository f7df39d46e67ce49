/*
 * Funnels the logging calls into Write, which passes the message to the sink on the calling thread
 * and then raises the event, directly on the main thread or through the dispatcher from others.
 * The shared state sits in function-local statics, built on first use, so logging also works
 * during static initialization. A mutex guards the sink, and the plain-trace flag is atomic.
 */
#include "engine/core/Debug.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "engine/core/MainThreadDispatcher.h"

namespace engine {

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

std::atomic<bool>& PlainStackTraces() {
  static std::atomic<bool> enabled{false};
  return enabled;
}

// The sink runs while the mutex is held, so calls never overlap, but a sink must not log or call
// SetSink itself: the mutex is not recursive.
void WriteToSink(LogType type, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  auto& sink = CurrentSink();
  if (sink) {
    sink(type, message);
    return;
  }
  const char* prefix = type == LogType::Log ? "" : (type == LogType::Warning ? "warning: " : "error: ");
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter; a name it rejects
  // is returned as given.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

Event<const std::string&, const std::string&, LogType>& Debug::LogMessageReceived() {
  static Event<const std::string&, const std::string&, LogType> event;
  return event;
}

void Debug::SetStackTraceForPlainMessages(bool enabled) { PlainStackTraces() = enabled; }
bool Debug::StackTraceForPlainMessages() { return PlainStackTraces(); }

void Debug::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

void Debug::Write(LogType type, std::string_view message) {
  WriteToSink(type, message);
  auto& event = LogMessageReceived();
  // Without handlers, the costly stack capture and the text copy are skipped.
  if (event.Empty()) return;
  bool wantsTrace = type == LogType::Error || type == LogType::Assert || type == LogType::Exception ||
                    PlainStackTraces();
  // The 2 drops Write and the wrapper that called it; CaptureStackTrace leaves out its own frame
  // as well.
  std::string trace = wantsTrace ? CaptureStackTrace(2) : std::string();
  // The view may dangle by the time a queued call runs, so the text is copied.
  std::string text(message);
  if (MainThreadDispatcher::IsMainThread()) {
    event.Invoke(text, trace, type);
  } else {
    MainThreadDispatcher::EnqueueOnMainThread(
        [text = std::move(text), trace = std::move(trace), type] { LogMessageReceived().Invoke(text, trace, type); });
  }
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }

void Debug::LogException(const std::exception& error) {
  Write(LogType::Exception, Demangle(typeid(error).name()) + ": " + error.what());
}

void Debug::LogException(std::exception_ptr error) { Write(LogType::Exception, DescribeException(error)); }

std::string Debug::DescribeException(std::exception_ptr error) {
  if (!error) return "no exception";
  try {
    // Rethrowing is the way to reach the object behind an exception_ptr and so its dynamic type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Demangle(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string Debug::CaptureStackTrace(int skipFrames) {
  void* frames[48];
  int count = backtrace(frames, 48);
  // One malloc block holds the array and its strings, so a single free releases both.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string text;
  for (int i = skipFrames + 1; i < count; ++i) {
    std::string line = symbols ? symbols.get()[i] : "?";
    // backtrace_symbols gives "module(mangled+offset) [address]"; show the readable name.
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // For "app(_Z3runv+0x1a)", open is 3 and plus is 11, so the 7 characters between become
    // "run()". With "app(+0x1a)" nothing lies between them and the line stays whole.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      line = Demangle(line.substr(open + 1, plus - open - 1).c_str());
    }
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace engine

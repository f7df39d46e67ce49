#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Kinds of console messages, as the engine's console reports them.
enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

// The engine console. Every message goes to the console sink (standard error
// by default) and raises LogMessageReceived with the message, a stack trace
// and its type. Errors, assertions and exceptions always carry a stack trace;
// plain messages and warnings only while SetStackTraceForPlainMessages(true).
//
// Messages may be written from any thread. The event is raised on the main
// thread: a message from another thread is handed to the main-thread
// dispatcher and raised in the next frame.
class Debug {
 public:
  using Sink = std::function<void(LogType, std::string_view message)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogAssertion(std::string_view message);
  static void LogException(const std::exception& error);
  static void LogException(std::exception_ptr error);
  static void Write(LogType type, std::string_view message);

  // Raised for every message: (message, stack trace, type).
  static Event<const std::string&, const std::string&, LogType>& LogMessageReceived();

  static void SetStackTraceForPlainMessages(bool enabled);
  static bool StackTraceForPlainMessages();

  // Replaces where console text goes (tests silence or capture it). An empty
  // sink restores standard error.
  static void SetSink(Sink sink);

  // Text of the current call stack, one frame a line.
  static std::string CaptureStackTrace(int skipFrames = 0);

  // Describes an exception: its type and message.
  static std::string DescribeException(std::exception_ptr error);
};

}  // namespace engine

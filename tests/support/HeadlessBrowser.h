#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/web/IOperatingSystem.h"
#include "support/TempDir.h"

namespace velmora::testing {

// A real browser for the tests: Debian's chromium, headless, on a fresh
// profile, driven through its DevTools protocol over a WebSocket on
// 127.0.0.1. Run as root it goes without its sandbox (which refuses root).
// It is also an operating system whose OpenUrl shows the address in the
// browser's page, so the application's browser sign-ins open it there.
// The browser is stopped (by its process id) when the object goes away.
class HeadlessBrowser final : public engine::IOperatingSystem {
 public:
  // The browser program; empty when chromium is not installed.
  static std::filesystem::path Program();

  // Starts the browser and connects to its page; throws when that fails
  // within 20 s of real time.
  HeadlessBrowser();
  ~HeadlessBrowser() override;
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  bool OpenUrl(const std::string& url) override;
  bool StartFile(const std::filesystem::path&) override { return false; }

  // Runs a script in the page and gives its value (returned by value);
  // throws on a script error or when no answer comes within the limit.
  engine::json::Json Evaluate(const std::string& expression,
                              std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits (real time) until the expression is true in the page.
  bool WaitFor(const std::string& expression, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The page's address and its text.
  std::string Location();
  std::string PageText();
  // How many addresses OpenUrl was given.
  int OpenedCount() const { return opened_; }

 private:
  engine::json::Json Call(const std::string& method, engine::json::Json params, std::chrono::milliseconds limit);
  void Connect(int port, const std::string& path);
  void SendText(const std::string& text);
  std::optional<std::string> ReceiveText(std::chrono::steady_clock::time_point deadline);
  bool ReadExactly(char* buffer, std::size_t count, std::chrono::steady_clock::time_point deadline);

  TempDir profile_;
  pid_t pid_ = -1;
  int socket_ = -1;
  int nextId_ = 1;
  int opened_ = 0;
};

}  // namespace velmora::testing

#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/host/AppConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "support/EngineTest.h"
#include "telemetry/AnalyticsEventLog.h"
#include "telemetry/AnalyticsSdkBridge.h"

namespace velmora::testing {

// The engine fixture with the analytics bridge as in a fresh process, and
// the calls the event log holds, every line parsed as JSON (a line that does
// not parse fails the test).
class AnalyticsTest : public EngineTest {
 protected:
  AnalyticsTest() {
    AnalyticsSdkBridge::ResetProcessState();
    engine::Application::SetVersionOverride("2.15");
    AppConstants::ClearVersionCache();
  }
  ~AnalyticsTest() override {
    AnalyticsSdkBridge::ResetProcessState();
    AppConstants::ClearVersionCache();
  }

  // Writes what was collected and starts the file afresh.
  static void ClearCalls() {
    AnalyticsEventLog::WriteCollected();
    std::filesystem::remove(AnalyticsEventLog::FilePath());
  }

  std::vector<nlohmann::json> Calls() const {
    std::vector<nlohmann::json> calls;
    AnalyticsEventLog::WriteCollected();
    auto text = engine::files::ReadAllText(AnalyticsEventLog::FilePath());
    if (!text) return calls;
    for (const auto& line : engine::text::Split(*text, "\n")) {
      if (line.empty()) continue;
      try {
        calls.push_back(nlohmann::json::parse(line));
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not a JSON line: " << line << " (" << error.what() << ")";
      }
    }
    return calls;
  }
  // The calls of one kind ("event", "flush", ...).
  std::vector<nlohmann::json> Calls(std::string_view call) const {
    std::vector<nlohmann::json> found;
    for (auto& entry : Calls()) {
      if (entry.value("call", "") == call) found.push_back(entry);
    }
    return found;
  }
  std::vector<nlohmann::json> Events() const { return Calls("event"); }
  // Call kinds in order ("event:ui", "flush").
  std::vector<std::string> CallSequence() const {
    std::vector<std::string> sequence;
    for (auto& entry : Calls()) {
      std::string call = entry.value("call", "");
      if (call == "event") call += ":" + entry.value("name", "");
      sequence.push_back(call);
    }
    return sequence;
  }
  // The parameter text of the only event, which must be valid JSON.
  static nlohmann::json ParametersOf(const nlohmann::json& event) {
    return nlohmann::json::parse(event.at("parameters").get<std::string>());
  }
};

}  // namespace velmora::testing

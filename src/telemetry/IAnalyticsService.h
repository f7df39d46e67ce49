#pragma once

#include <string_view>

namespace velmora {

// Usage analytics: one operation per kind of application event. Callers
// never wait for analytics and never see a result.
//
// The operations listed here are the ones the UI shell and the host helpers
// send; the telemetry subsystem adds the rest in its own declaration order.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  // A button or another UI action, named by a fixed action word or by the
  // clicked object's name.
  virtual void ReportUiAction(std::string_view action) = 0;
  // A screen was shown (or hidden again), named by its view object's name.
  // A blank name does nothing.
  virtual void ReportScreenShown(std::string_view screenName) = 0;

  // Events of the 3D viewer's screens. They do nothing until the telemetry
  // subsystem sends them.
  // A scene tool action (also a quiz start, an open-as-content or a region
  // step), with the name of the selected structure.
  virtual void ReportToolAction(std::string_view /*action*/, std::string_view /*structureName*/) {}
  // Isolation switched on or off.
  virtual void ReportIsolation(bool /*isolated*/) {}
  // A toggle switched, by its name, to on or off.
  virtual void ReportToggle(std::string_view /*name*/, bool /*on*/) {}
  // Whether the 3D viewer is on screen (false when the main viewer hides).
  virtual void ReportViewerVisible(bool /*visible*/) {}

  // Events of the quiz.
  // Starts or stops the quiz usage-time timer.
  virtual void SetQuizActivityTimer(bool /*running*/) {}
  virtual void TrackQuizStarted(std::string_view /*answerMode*/, std::string_view /*language*/, int /*questions*/,
                                int /*targets*/) {}
  // wrong = total - solved, at least 0.
  virtual void TrackQuizFinished(std::string_view /*answerMode*/, std::string_view /*language*/, int /*solved*/,
                                 int /*total*/, float /*percent*/, int /*wrong*/, int /*targets*/,
                                 int /*elapsedSeconds*/) {}
};

}  // namespace velmora

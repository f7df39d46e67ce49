#pragma once

namespace velmora {

// Help for the user: the support web page, and a support report with the
// tail of the log file.
class ISupportService {
 public:
  virtual ~ISupportService() = default;

  // Opens the support web page in the browser.
  virtual void OpenSupportPage() = 0;
  // Sends a support report, at most one a minute (a second request within
  // the minute is only logged).
  virtual void SendSupportReport() = 0;
};

}  // namespace velmora

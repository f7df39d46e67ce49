#pragma once

#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "engine/web/IOperatingSystem.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

// Opens web addresses for the user in the desktop's browser. When the
// desktop cannot open one (no browser, no opener installed, an address
// refused), the user is told so in an error notice that shows the address
// and offers a button that copies it. The task answers whether the browser
// took the address. The desktop's answer can take seconds: a screen passes
// its ShownToken, and a failure that arrives after the user left the screen
// is only logged.
//
//   std::make_shared<LinkOpener>(os, status, localization, log)->OpenLinkAsync(url, ShownToken()).Forget();
class LinkOpener final : public std::enable_shared_from_this<LinkOpener> {
 public:
  LinkOpener(std::shared_ptr<engine::IOperatingSystem> os, std::shared_ptr<IStatusPanel> status,
             std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log);

  engine::Task<bool> OpenLinkAsync(std::string url, engine::CancellationToken shown = {});
  // Tells the user that a link has no address configured.
  void TellNotConfigured();

  // A notice's button that copies the text and confirms it with a success
  // notice.
  static StatusAction CopyAction(std::string caption, std::string text, std::weak_ptr<IStatusPanel> status,
                                 std::string copiedNotice);

  // What the notice says and offers, in the language of the moment.
  std::string FailureText(const std::string& url) const;
  std::string CopyCaption() const;
  std::string CopiedText() const;
  std::string NotConfiguredText() const;

 private:
  void ShowFailure(const std::string& url);

  std::shared_ptr<engine::IOperatingSystem> os_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora

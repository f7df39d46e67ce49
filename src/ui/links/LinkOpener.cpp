/*
 * Asks the operating system to open an address and, when that fails, turns the failure into a log
 * entry and an error notice with a copy button. OpenLinkAsync leads the way: it passes a failure
 * to ShowFailure, which assembles the notice from the text methods and CopyAction. Texts are
 * resolved at each call, so they follow the localization service's state at that moment.
 */
#include "ui/links/LinkOpener.h"

#include "app/logging/LogRedaction.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Text.h"
#include "ui/localization/BuiltInText.h"

namespace velmora {

namespace {

// Ends in a colon because FailureText puts the address on the next line.
constexpr BuiltInText kFailure{"link.failed", "Ссылку не удалось открыть. Её адрес:", "The link could not be opened. Its address:"};
constexpr BuiltInText kCopy{"link.copy", "Скопировать адрес", "Copy the address"};
constexpr BuiltInText kCopied{"link.copied", "Адрес скопирован.", "The address was copied."};
constexpr BuiltInText kNotConfigured{"link.not_configured", "Адрес этой ссылки не настроен.",
                                     "This link has no address configured."};

}  // namespace

LinkOpener::LinkOpener(std::shared_ptr<engine::IOperatingSystem> os, std::shared_ptr<IStatusPanel> status,
                       std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log)
    : os_(std::move(os)), status_(std::move(status)), localization_(std::move(localization)), log_(std::move(log)) {}

std::string LinkOpener::FailureText(const std::string& url) const {
  return kFailure.Resolve(localization_.get()) + "\n" + url;
}

std::string LinkOpener::CopyCaption() const { return kCopy.Resolve(localization_.get()); }

std::string LinkOpener::CopiedText() const { return kCopied.Resolve(localization_.get()); }

std::string LinkOpener::NotConfiguredText() const { return kNotConfigured.Resolve(localization_.get()); }

void LinkOpener::TellNotConfigured() {
  log_->Warning("A link without a configured address was asked for.");
  if (status_) status_->ShowMessage(NotConfiguredText());
}

engine::Task<bool> LinkOpener::OpenLinkAsync(std::string url, engine::CancellationToken shown) {
  // Holds a reference to this object across the await, since the caller may drop its own before
  // the answer comes.
  auto self = engine::KeepAlive(this);
  url = engine::text::Trim(url);
  // An empty or blank address ends here with false, without a log entry or a notice;
  // TellNotConfigured is the separate call for that case.
  if (url.empty()) co_return false;
  bool opened = false;
  try {
    // With no operating system service, opened stays false and the case is handled like a refused
    // address.
    opened = os_ && co_await os_->OpenUrlAsync(url);
  } catch (const std::exception& error) {
    // An exception is logged and not passed on; opened is still false, so the failure handling
    // below runs for it too.
    log_->Warning(std::string("Opening a link failed: ") + error.what());
  }
  if (!opened) {
    log_->Warning("The link could not be opened: " + LogRedaction::AddressForLog(url));
    // Checked only after the await, because the user may leave the screen while the answer is
    // pending. Cancelling silences the notice but neither stops the opening nor changes the
    // result.
    if (shown.IsCancellationRequested()) {
      log_->Info("The screen that opened the link was left; the failure is not shown.");
    } else {
      ShowFailure(url);
    }
  }
  co_return opened;
}

StatusAction LinkOpener::CopyAction(std::string caption, std::string text, std::weak_ptr<IStatusPanel> status,
                                    std::string copiedNotice) {
  // The action owns its strings and holds the panel only weakly, so it doesn't keep the panel
  // alive. If the panel is gone, the text is still copied and just the confirmation is dropped.
  return StatusAction{std::move(caption), [text = std::move(text), status = std::move(status),
                                           copiedNotice = std::move(copiedNotice)] {
                        engine::Clipboard::SetText(text);
                        if (auto panel = status.lock()) panel->ShowSuccess(copiedNotice);
                      }};
}

void LinkOpener::ShowFailure(const std::string& url) {
  if (!status_) return;
  status_->ShowError(FailureText(url), CopyAction(CopyCaption(), url, status_, CopiedText()));
}

}  // namespace velmora

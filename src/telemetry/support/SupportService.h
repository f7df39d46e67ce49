#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "telemetry/support/ISupportService.h"
#include "telemetry/support/SupportReportService.h"

namespace velmora {

// The support service the screens call: the support page and the user's
// report, both through the scene's support report component.
class SupportService final : public ISupportService {
 public:
  using Deps = engine::Inject<SupportReportService>;
  explicit SupportService(std::shared_ptr<SupportReportService> reports) : reports_(std::move(reports)) {}

  void OpenSupportPage() override { reports_->OpenSupportPage(); }
  void SendSupportReport() override { reports_->SendUserReport(); }

 private:
  std::shared_ptr<SupportReportService> reports_;
};

}  // namespace velmora

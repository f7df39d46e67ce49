/*
 * Declares a presenter whose only state of its own is the view and the token of the back handler
 * attached between opening and closing.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Container.h"
#include "sections/SectionInfoView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora::sections {

// Opens the section info screen for (section id, entry id); back goes back.
class SectionInfoPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SectionInfoView>>, ILogService>;
  SectionInfoPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SectionInfoView> view,
                       std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

 protected:
  // Close calls this too, so it must bear running more than once.
  void OnDispose() override;

 private:
  std::shared_ptr<SectionInfoView> view_;
  // Empty while no back handler is attached; Open tests this before adding one.
  engine::EventToken backToken_{};
};

}  // namespace velmora::sections

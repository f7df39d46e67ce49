/*
 * Declares the factory with the three services it passes on to each build.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "ui/screens/IPanelFactory.h"
#include "ui/screens/IScreenLayoutProvider.h"
#include "ui/screens/UiHost.h"

namespace velmora {

// Builds stand-alone panels on the UI host's panels' layer.
class PanelFactory final : public IPanelFactory {
 public:
  using Deps = engine::Inject<engine::InjectContainer, UiHost, IScreenLayoutProvider>;
  // The parameters follow the order of Deps, so the two lists have to change together.
  PanelFactory(engine::Container& container, std::shared_ptr<UiHost> host,
               std::shared_ptr<IScreenLayoutProvider> layouts);

  std::shared_ptr<PanelHandle> Create(const std::shared_ptr<const ScreenRegistration>& registration) override;

 private:
  // A plain reference, so the container must outlive the factory; the host and the layouts are
  // kept alive by shared ownership.
  engine::Container& container_;
  std::shared_ptr<UiHost> host_;
  std::shared_ptr<IScreenLayoutProvider> layouts_;
};

}  // namespace velmora

#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "ui/screens/IScreenFactory.h"
#include "ui/screens/IScreenLayoutProvider.h"
#include "ui/screens/UiHost.h"

namespace velmora {

// Builds screen pairs: the view on its object (ScreenBuilder) and the
// presenter built by the container with that view.
class ScreenFactory final : public IScreenFactory {
 public:
  using Deps = engine::Inject<engine::InjectContainer, UiHost, IScreenLayoutProvider>;
  ScreenFactory(engine::Container& container, std::shared_ptr<UiHost> host,
                std::shared_ptr<IScreenLayoutProvider> layouts);

  ScreenRecord Create(const std::shared_ptr<const ScreenRegistration>& registration) override;

 private:
  engine::Container& container_;
  std::shared_ptr<UiHost> host_;
  std::shared_ptr<IScreenLayoutProvider> layouts_;
};

}  // namespace velmora

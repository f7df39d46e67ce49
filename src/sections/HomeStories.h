#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "home/IHomeStories.h"
#include "sections/ISectionsConfig.h"

namespace velmora::sections {

// The home screen's stories strip from the configuration's stories and their
// seen flags: one card per showable story, in configuration order (the same
// positions the stories screen opens at), in the language asked for (else
// the other one).
class HomeStories final : public IHomeStories {
 public:
  using Deps = engine::Inject<ISectionsConfig>;
  explicit HomeStories(std::shared_ptr<ISectionsConfig> config) : config_(std::move(config)) {}

  std::vector<HomeStoryCard> GetStoryCards(std::string_view languageCode) override;
  engine::Event<>& StoriesChanged() override { return config_->ConfigChanged(); }

 private:
  std::shared_ptr<ISectionsConfig> config_;
};

}  // namespace velmora::sections

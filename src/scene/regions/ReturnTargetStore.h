/*
 * Hands every call on to one StructureInfoLoader and keeps no state of its own, so the return
 * target lives in that loader.
 */
#pragma once

#include "engine/core/Container.h"
#include "scene/info/StructureInfoLoader.h"
#include "scene/regions/IReturnTargetStore.h"

namespace velmora {

class ReturnTargetStore : public IReturnTargetStore {
 public:
  using Deps = engine::Inject<StructureInfoLoader>;
  explicit ReturnTargetStore(std::shared_ptr<StructureInfoLoader> loader) : loader_(std::move(loader)) {}

  // A loader without a previous content id gives an empty string here, so callers test for empty
  // instead of handling an optional.
  std::string ReturnContentId() override { return loader_->PreviousContentId().value_or(std::string()); }
  bool CanOpenAsContent(const engine::GameObject& object) override { return loader_->CanOpenContent(object); }
  engine::Task<void> OpenAsContentAsync(std::shared_ptr<engine::GameObject> object) override {
    return loader_->OpenContentForAsync(std::move(object));
  }
  void ClearReturnContentId() override { loader_->ClearPreviousContentId(); }

 private:
  std::shared_ptr<StructureInfoLoader> loader_;
};

}  // namespace velmora

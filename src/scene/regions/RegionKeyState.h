/*
 * Holds the content id, region key and previous content id, storing each value exactly as given,
 * without trimming or checking, so readers have to normalise for themselves.
 */
#pragma once

#include "scene/regions/IRegionKeyState.h"

namespace velmora {

// A plain holder; the scene installer creates the one instance with the
// default region key.
class RegionKeyState : public IRegionKeyState {
 public:
  RegionKeyState(std::string contentId = {}, std::string regionKey = {})
      : contentId_(std::move(contentId)), regionKey_(std::move(regionKey)) {}

  // The getters return references to the members, so a later set changes the text a caller still
  // refers to; code that needs the old value must copy it.
  const std::string& ContentId() const override { return contentId_; }
  void SetContentId(std::string value) override { contentId_ = std::move(value); }
  const std::string& RegionKey() const override { return regionKey_; }
  void SetRegionKey(std::string value) override { regionKey_ = std::move(value); }
  const std::optional<std::string>& PreviousContentId() const override { return previousContentId_; }
  void SetPreviousContentId(std::optional<std::string> value) override { previousContentId_ = std::move(value); }

 private:
  std::string contentId_;
  std::string regionKey_;
  std::optional<std::string> previousContentId_;
};

}  // namespace velmora

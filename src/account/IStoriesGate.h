#pragma once

namespace velmora {

// Whether the story slides follow a sign-in: the stories switch of the
// configuration is on and an enabled story was not seen yet. Bound by the
// stories subsystem; without a binding no stories follow.
class IStoriesGate {
 public:
  virtual ~IStoriesGate() = default;
  virtual bool HasUnseenStories() = 0;
};

}  // namespace velmora

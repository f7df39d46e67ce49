#pragma once

#include <string>

namespace velmora {

// The key self-updates must be signed with: the publisher's Ed25519 public
// key (the 32 raw bytes in Base64). It is part of the build (the CMake option
// VELMORA_UPDATE_PUBLISHER_KEY), never a preference or anything else a local
// file could change; empty, as by default, refuses every update. A
// composition root or a test may bind another value.
struct UpdatePublisherKey {
  std::string Base64;

  // The key the application was built with.
  static UpdatePublisherKey BuiltIn();
};

}  // namespace velmora

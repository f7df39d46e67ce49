#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace velmora {

// Four integers, passed through untyped collections by the lesson and
// catalogue code.
struct IntQuad {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t d = 0;
  bool operator==(const IntQuad&) const = default;
};

// Two integers and a 64-bit value.
struct IntPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int64_t extra = 0;
  bool operator==(const IntPair&) const = default;
};

}  // namespace velmora

// Small shared helpers.
namespace velmora::helpers {

inline std::any BoxIntQuad(const IntQuad& value) { return value; }
inline IntQuad UnboxIntQuad(const std::any& boxed) { return std::any_cast<IntQuad>(boxed); }
inline std::any BoxIntPair(const IntPair& value) { return value; }
inline IntPair UnboxIntPair(const std::any& boxed) { return std::any_cast<IntPair>(boxed); }

// Whether a UTC time lies before the engine's current UTC time.
bool IsInPast(std::chrono::system_clock::time_point utc);
// True when there is no time, else IsInPast.
bool IsMissingOrInPast(const std::optional<std::chrono::system_clock::time_point>& utc);

// The first live component of type T below `root` (inactive objects
// included) whose object is named `name`; `root` defaults to the
// component's own transform. Null when nothing matches.
template <class T>
std::shared_ptr<T> FindChildByName(const engine::Component* component, std::string_view name,
                                   const engine::Transform* root = nullptr) {
  std::shared_ptr<engine::Transform> own;
  if (root == nullptr && component != nullptr) {
    own = component->GetTransform();
    root = own.get();
  }
  if (root == nullptr) return nullptr;
  for (auto& candidate : root->GetComponentsInChildren<T>(true)) {
    if (engine::IsAlive(candidate) && candidate->GetName() == name) return candidate;
  }
  return nullptr;
}

}  // namespace velmora::helpers

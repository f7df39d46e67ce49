#pragma once

#include <optional>
#include <string>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"
#include "learning/CameraView.h"

namespace velmora::learning {

// Layout variants of a view lookup.
inline constexpr int kPortraitVariant = 1;
inline constexpr int kLandscapeVariant = 2;

// One structure's camera views: a default and optional portrait and
// landscape alternatives, which fall back to the default.
struct StructureViewItem {
  std::string Name;
  std::optional<CameraView> View;
  std::optional<CameraView> PortraitView;
  std::optional<CameraView> LandscapeView;

  bool HasAnyView() const { return View || PortraitView || LandscapeView; }
  const std::optional<CameraView>& GetViewFor(int variant) const {
    if (variant == kPortraitVariant && PortraitView) return PortraitView;
    if (variant == kLandscapeVariant && LandscapeView) return LandscapeView;
    return View;
  }
  void SetViewFor(int variant, const CameraView& view) {
    if (variant == kPortraitVariant) {
      PortraitView = view;
    } else if (variant == kLandscapeVariant) {
      LandscapeView = view;
    } else {
      View = view;
    }
  }
};
VELMORA_JSON_RECORD(StructureViewItem, (Name, routes::json::catalog::kName), (View, routes::json::catalog::kView), (PortraitView, routes::json::catalog::kPortraitView),
                    (LandscapeView, routes::json::catalog::kLandscapeView))

}  // namespace velmora::learning

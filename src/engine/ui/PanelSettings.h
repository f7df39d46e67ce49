#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector2.h"

namespace engine::ui {

class StyleSheet;

// How a panel maps screen pixels to its own units.
//  - ConstantPixelSize: one unit is Scale() pixels;
//  - ConstantPhysicalSize: units keep their physical size (screen DPI /
//    ReferenceDpi, the fallback DPI when the screen reports none);
//  - ScaleWithScreenSize: the reference resolution fills the screen, matched
//    by width (Match 0) or height (1) or between them (logarithmic blend), or
//    expanded / shrunk to fit; times Scale().
enum class PanelScaleMode { ConstantPixelSize, ConstantPhysicalSize, ScaleWithScreenSize };
enum class PanelScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// The settings a group of UI documents share: each distinct settings object
// is one panel (PanelRegistry). Changes apply on the panel's next update.
class PanelSettings {
 public:
  PanelSettings() = default;
  explicit PanelSettings(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  PanelScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(PanelScaleMode mode) { scaleMode_ = mode; }
  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale > 0 ? scale : 1.0f; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  PanelScreenMatchMode ScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(PanelScreenMatchMode mode) { matchMode_ = mode; }
  float Match() const { return match_; }
  void SetMatch(float match) { match_ = match < 0 ? 0 : (match > 1 ? 1 : match); }
  float ReferenceDpi() const { return referenceDpi_; }
  void SetReferenceDpi(float dpi) { referenceDpi_ = dpi; }
  float FallbackDpi() const { return fallbackDpi_; }
  void SetFallbackDpi(float dpi) { fallbackDpi_ = dpi; }
  // Panels draw in rising sorting order (then in creation order).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // A style sheet applied to every element of the panel, below the
  // documents' own sheets.
  const std::shared_ptr<const StyleSheet>& ThemeStyleSheet() const { return theme_; }
  void SetThemeStyleSheet(std::shared_ptr<const StyleSheet> sheet) { theme_ = std::move(sheet); }

  // Pixels per panel unit for a screen of that size and DPI.
  float ScaleFactor(Vector2 screenSize, float dpi) const;

 private:
  std::string name_;
  PanelScaleMode scaleMode_ = PanelScaleMode::ConstantPixelSize;
  float scale_ = 1.0f;
  Vector2 referenceResolution_{1200.0f, 800.0f};
  PanelScreenMatchMode matchMode_ = PanelScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float referenceDpi_ = 96.0f;
  float fallbackDpi_ = 96.0f;
  int sortingOrder_ = 0;
  std::shared_ptr<const StyleSheet> theme_;
};

}  // namespace engine::ui

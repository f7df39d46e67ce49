#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/VisualElement.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// How an image fits its element.
//  - StretchToFill: fills the element, ignoring the aspect ratio;
//  - ScaleAndCrop: covers the element, keeping the ratio (cut at the sides);
//  - ScaleToFit: fits inside the element, keeping the ratio.
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// Shows a texture (or the texture of a resource path, which the renderer
// loads). Its content size is the texture's size.
class Image : public VisualElement {
 public:
  Image() = default;
  std::string_view TypeName() const override { return "Image"; }

  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // A resource path ("ui/icons/home") shown when no texture is set.
  const std::string& Source() const { return source_; }
  void SetSource(std::string resourcePath);
  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode);
  Color TintColor() const { return tint_; }
  void SetTintColor(Color tint);
  // Where the texture is drawn in the element's content box for its scale mode
  // (the whole box without a texture).
  Rect DrawRect() const;

  bool HasMeasure() const override { return true; }
  Vector2 MeasureContent(float availableWidth, float availableHeight) override;
  bool SetAttribute(std::string_view name, std::string_view value) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  std::string source_;
  ScaleMode scaleMode_ = ScaleMode::ScaleToFit;
  Color tint_ = Color::White();
};

}  // namespace engine::ui

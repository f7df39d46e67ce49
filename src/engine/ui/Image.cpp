/*
 * Turns a texture and a scale mode into a content size for the layout pass and a rectangle for
 * drawing. The setters record what must be redone: a new texture changes the measured size, so it
 * alone dirties layout, while the others ask for a repaint.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/scene/Texture2D.h"

namespace engine::ui {

void Image::SetTexture(std::shared_ptr<Texture2D> texture) {
  texture_ = std::move(texture);
  MarkLayoutDirty();
  MarkDirtyRepaint();
}

void Image::SetSource(std::string resourcePath) {
  source_ = std::move(resourcePath);
  MarkDirtyRepaint();
}

void Image::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  MarkDirtyRepaint();
}

void Image::SetTintColor(Color tint) {
  tint_ = tint;
  MarkDirtyRepaint();
}

Vector2 Image::MeasureContent(float, float) {
  if (!texture_ || texture_->IsDestroyed()) return {0, 0};
  return {static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
}

Rect Image::DrawRect() const {
  Rect box = ContentRect();
  // Written as !(x > 0) so a NaN box size also takes this exit, ahead of the divisions below.
  if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0 || !(box.width > 0) || !(box.height > 0) ||
      scaleMode_ == ScaleMode::StretchToFill) {
    return box;
  }
  float textureRatio = static_cast<float>(texture_->Width()) / static_cast<float>(texture_->Height());
  float boxRatio = box.width / box.height;
  // A 200x100 texture (ratio 2) in a 100x100 box (ratio 1) is width-bound for ScaleToFit: 100x50,
  // moved down by 25. ScaleAndCrop binds the height instead: 200x100 with x shifted by -50, so the
  // result reaches outside the box.
  bool widthBound = scaleMode_ == ScaleMode::ScaleToFit ? textureRatio > boxRatio : textureRatio < boxRatio;
  float w = widthBound ? box.width : box.height * textureRatio;
  float h = widthBound ? box.width / textureRatio : box.height;
  return Rect(box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h);
}

bool Image::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "src" || name == "source") {
    SetSource(std::string(value));
  } else if (name == "scale-mode") {
    std::string v = text::ToLower(text::Trim(value));
    if (v == "stretchtofill" || v == "stretch-to-fill") SetScaleMode(ScaleMode::StretchToFill);
    else if (v == "scaletofit" || v == "scale-to-fit") SetScaleMode(ScaleMode::ScaleToFit);
    else if (v == "scaleandcrop" || v == "scale-and-crop") SetScaleMode(ScaleMode::ScaleAndCrop);
  } else {
    return VisualElement::SetAttribute(name, value);
  }
  return true;
}

}  // namespace engine::ui

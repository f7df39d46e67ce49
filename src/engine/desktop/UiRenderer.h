#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlTextureCache.h"
#include "engine/desktop/GlVertexStream.h"

namespace engine {

class Texture2D;
struct TextLayout;

namespace ui {
class Panel;
class RichText;
class TextField;
class VisualElement;
struct ComputedStyle;
}  // namespace ui

// Draws the UI panels over the 3D frame, each panel in drawing order and its
// tree in document order (later children on top): backgrounds with rounded
// corners, borders with a colour per side, background images, images, texts
// with their rich-text spans (colour, bold, italic, size, underline,
// strike-through, mark), text fields with placeholder, selection and caret
// (a one-line field's text on one line, scrolled to its caret and clipped
// to its box),
// toggles, progress bars, sliders and scrollers; the element's opacity
// multiplies down its branch, translate moves it (the layout's world
// rectangles), and elements with hidden overflow (scroll view viewports)
// clip their branch, to their rounded corners where they have them; an
// element's own picture (a background image, an image) keeps inside its
// rounded corners too (a round avatar). Styles, layout and the dark or light classes are the
// UI layer's business; this only paints the result.
class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  bool Initialize(FontAtlas& font, std::string& error);
  // Draws every panel into the bound frame of `width` x `height` pixels.
  void Draw(int width, int height);
  void Release();

  int LastElementCount() const { return elements_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  // A box with rounded corners that what is drawn is cut to (its corners
  // stay clear): an element's own picture inside its rounded corners, or the
  // branch of a rounded element with hidden overflow.
  struct RoundedMask {
    Rect rect;                           // pixels from the top-left
    float radii[4] = {0, 0, 0, 0};       // top-left, top-right, bottom-right, bottom-left
    bool on = false;
  };
  struct Clip {
    Rect rect;  // pixels from the top-left
    bool empty = false;
    RoundedMask round;
  };

  void DrawPanel(ui::Panel& panel);
  void DrawElement(ui::VisualElement& element, float opacity, Clip clip);
  void DrawBox(const Rect& pixels, const ui::ComputedStyle& style, float opacity, const ui::VisualElement& element);
  void FillRect(const Rect& pixels, Color color);
  void DrawTexture(GLuint texture, const Rect& pixels, Rect uv, Color tint);
  void DrawText(const ui::RichText& text, const ui::ComputedStyle& style, const Rect& box, float opacity,
                Color colourOverride, ui::TextField* field);
  void DrawWidget(ui::VisualElement& element, const ui::ComputedStyle& style, const Rect& content, float opacity);
  void SetClip(const Clip& clip);
  // The element's rounded box in pixels, or none when it has square corners.
  RoundedMask RoundedBoxOf(const Rect& pixels, const ui::ComputedStyle& style, const ui::VisualElement& element) const;
  void SetMaskUniforms(GLint rect, GLint radii, GLint on) const;
  void Flush(GLuint texture, bool alphaAtlas);
  std::shared_ptr<Texture2D> ResourceTexture(const std::string& path);
  Rect ToPixels(const Rect& panelRect) const;

  FontAtlas* font_ = nullptr;
  GlProgram boxProgram_;
  GlProgram quadProgram_;
  struct {
    GLint viewport, rect, radii, borders, fill, left, top, right, bottom, maskRect, maskRadii, maskOn;
  } box_{};
  struct {
    GLint viewport, texture, alphaAtlas, maskRect, maskRadii, maskOn;
  } quad_{};
  GLuint emptyArray_ = 0;
  GlVertexStream quads_;
  std::vector<Vertex> vertices_;
  GlTextureCache textures_;
  std::map<std::string, std::shared_ptr<Texture2D>> resources_;
  Clip clip_;  // the scissor set last
  RoundedMask mask_;  // the rounded box the next draws are cut to
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1.0f;
  int elements_ = 0;
};

}  // namespace engine

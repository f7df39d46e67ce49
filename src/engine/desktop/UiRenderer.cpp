/*
 * Paints the UI element trees with OpenGL, blended over whatever the bound frame already holds.
 * Draw sets the GL state and walks the panels; DrawElement then recurses through a tree, painting
 * an element's box, its widget content and its children, with opacity and clip passed down by
 * value. One shader program draws a rounded, bordered box from uniforms; the other draws textured
 * triangles for pictures, flat fills and glyphs, gathered in vertices_ and sent by Flush. Layout
 * values come in panel units and are multiplied by scale_ into pixels counted from the window's
 * top-left. Draws read clip_, mask_, scale_ and the window size as shared state, so these must be
 * set first. Initialize must succeed, with a GL context current, before Draw.
 */
#include "engine/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Resources.h"
#include "engine/desktop/TextLayout.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/VisualElement.h"

namespace engine {

namespace {

// A rectangle with rounded corners and a border of a width and colour per
// side, drawn as one quad; coverage comes from the rounded box's distance.
constexpr const char* kBoxVertex = R"(#version 330 core
uniform vec2 uViewport;
uniform vec4 uRect;
out vec2 vLocal;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vec2 pixel = uRect.xy + corner * uRect.zw;
  vLocal = corner * uRect.zw;
  gl_Position = vec4(pixel.x / uViewport.x * 2.0 - 1.0, 1.0 - pixel.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// The rounded box a draw is cut to, by the pixel's place in the window.
#define VELMORA_UI_MASK                                                                         \
  "uniform vec2 uViewport;\n"                                                                   \
  "uniform vec4 uMaskRect;\n"                                                                   \
  "uniform vec4 uMaskRadii;\n"                                                                  \
  "uniform int uMaskOn;\n"                                                                      \
  "float RoundedBox(vec2 p, vec2 halfSize, vec4 r) {\n"                                         \
  "  float radius = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);\n"           \
  "  vec2 q = abs(p) - halfSize + radius;\n"                                                    \
  "  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - radius;\n"                          \
  "}\n"                                                                                         \
  "float MaskCoverage() {\n"                                                                    \
  "  if (uMaskOn == 0) return 1.0;\n"                                                           \
  "  vec2 pixel = vec2(gl_FragCoord.x, uViewport.y - gl_FragCoord.y);\n"                        \
  "  vec2 halfSize = uMaskRect.zw * 0.5;\n"                                                     \
  "  return clamp(0.5 - RoundedBox(pixel - uMaskRect.xy - halfSize, halfSize, uMaskRadii), 0.0, 1.0);\n" \
  "}\n"

// Coverage is 0.5 minus the distance to the edge, clamped: a pixel centre on the edge gets 0.5,
// one half a pixel inside gets 1. The inner box is the outer one less the borders, and each of its
// radii shrinks by the wider of the two borders that meet there, so radius 10 between borders of 4
// and 2 leaves 6. Border sides are chosen by depth relative to width: with left 4 and top 2, the
// point (2, 0.5) has reaches 0.5 and 0.25, so it takes the top colour.
constexpr const char* kBoxFragment = "#version 330 core\n" VELMORA_UI_MASK R"(
in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uRadii;    // top-left, top-right, bottom-right, bottom-left
uniform vec4 uBorders;  // left, top, right, bottom
uniform vec4 uFill;
uniform vec4 uLeft;
uniform vec4 uTop;
uniform vec4 uRight;
uniform vec4 uBottom;
out vec4 oColor;
float Box(vec2 p, vec2 halfSize, vec4 r) {
  float radius = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);
  vec2 q = abs(p) - halfSize + radius;
  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - radius;
}
void main() {
  vec2 size = uRect.zw;
  float outer = clamp(0.5 - Box(vLocal - size * 0.5, size * 0.5, uRadii), 0.0, 1.0);
  // A side without a border has no inner edge of its own: the inner box
  // reaches past it, so its edge is the outer one (no fringe of another
  // side's border colour along it).
  vec2 innerMin = uBorders.xy - vec2(uBorders.x > 0.0 ? 0.0 : 1.0, uBorders.y > 0.0 ? 0.0 : 1.0);
  vec2 innerMax = size - uBorders.zw + vec2(uBorders.z > 0.0 ? 0.0 : 1.0, uBorders.w > 0.0 ? 0.0 : 1.0);
  vec2 innerSize = max(innerMax - innerMin, vec2(0.0));
  vec4 innerRadii = max(uRadii - vec4(max(uBorders.x, uBorders.y), max(uBorders.z, uBorders.y),
                                      max(uBorders.z, uBorders.w), max(uBorders.x, uBorders.w)), vec4(0.0));
  float inner = clamp(0.5 - Box(vLocal - (innerMin + innerSize * 0.5), innerSize * 0.5, innerRadii), 0.0, 1.0);
  if (innerSize.x <= 0.0 || innerSize.y <= 0.0) inner = 0.0;
  // The side whose border this point is in: the nearest edge, by width.
  vec4 reach = vec4(vLocal.x / max(uBorders.x, 1e-4), vLocal.y / max(uBorders.y, 1e-4),
                    (size.x - vLocal.x) / max(uBorders.z, 1e-4), (size.y - vLocal.y) / max(uBorders.w, 1e-4));
  vec4 border = uLeft;
  float best = reach.x;
  if (reach.y < best) { best = reach.y; border = uTop; }
  if (reach.z < best) { best = reach.z; border = uRight; }
  if (reach.w < best) { border = uBottom; }
  vec4 colour = mix(border, uFill, inner);
  oColor = vec4(colour.rgb, colour.a * outer * MaskCoverage());
}
)";

// Positions arrive in window pixels with y growing downwards, so y is flipped for clip space: 0
// maps to 1 and the viewport's height maps to -1.
constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// With uAlphaAtlas set, the texture's red channel is taken as glyph coverage and the colour comes
// from the vertices alone; otherwise the texel is multiplied by the tint. The mask scales only
// alpha, which suits the non-premultiplied blending set in Draw.
constexpr const char* kQuadFragment = "#version 330 core\n" VELMORA_UI_MASK R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaAtlas;
out vec4 oColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  oColor = uAlphaAtlas != 0 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
  oColor.a *= MaskCoverage();
}
)";

// Only alpha is scaled: the blend function multiplies the colour by alpha itself, so scaling the
// colour too would darken it.
Color Faded(Color c, float opacity) { return {c.r, c.g, c.b, c.a * opacity}; }

// Rectangles that don't meet give a size of zero, never a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0. DrawElement and DrawWidget test for that to skip what can't
// be seen.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The result is in the length's own units, before scale_. A length that resolves to NaN or
// infinity counts as a square corner, so it can't spread into the shader's uniforms.
float Radius(const ui::Length& length, float reference) {
  float value = length.Resolve(reference);
  return std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

// The share of a line's free width that goes to its left; anchors not listed are left-aligned and
// get 0.
float HorizontalShare(ui::TextAnchor anchor) {
  switch (anchor) {
    case ui::TextAnchor::UpperCenter:
    case ui::TextAnchor::MiddleCenter:
    case ui::TextAnchor::LowerCenter: return 0.5f;
    case ui::TextAnchor::UpperRight:
    case ui::TextAnchor::MiddleRight:
    case ui::TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// The share of the free height that goes above the text; anchors not listed are top-aligned and
// get 0.
float VerticalShare(ui::TextAnchor anchor) {
  switch (anchor) {
    case ui::TextAnchor::MiddleLeft:
    case ui::TextAnchor::MiddleCenter:
    case ui::TextAnchor::MiddleRight: return 0.5f;
    case ui::TextAnchor::LowerLeft:
    case ui::TextAnchor::LowerCenter:
    case ui::TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// Translucent, because it is laid over the field's background before the glyphs are drawn.
constexpr Color kSelection{0.25f, 0.5f, 0.95f, 0.35f};
// Shared by a toggle's check, a progress bar's filled part and a slider's filled track and knob.
constexpr Color kAccent{0.29f, 0.56f, 0.89f, 1.0f};

}  // namespace

UiRenderer::~UiRenderer() = default;

// Keeps a pointer to the font, which must therefore outlive the drawing. A false return stops
// before the vertex array and the quad stream are made, so Draw must not follow it.
bool UiRenderer::Initialize(FontAtlas& font, std::string& error) {
  font_ = &font;
  if (!boxProgram_.Build("ui boxes", kBoxVertex, kBoxFragment, error)) return false;
  if (!quadProgram_.Build("ui images and text", kQuadVertex, kQuadFragment, error)) return false;
  const auto& box = boxProgram_;
  // The values fill an unnamed struct by position, so this list must keep the order of box_'s
  // fields in the header; a swap would compile and send values to the wrong uniforms. The same
  // holds for quad_ below.
  box_ = {box.Uniform("uViewport"), box.Uniform("uRect"),     box.Uniform("uRadii"),     box.Uniform("uBorders"),
          box.Uniform("uFill"),     box.Uniform("uLeft"),     box.Uniform("uTop"),       box.Uniform("uRight"),
          box.Uniform("uBottom"),   box.Uniform("uMaskRect"), box.Uniform("uMaskRadii"), box.Uniform("uMaskOn")};
  const auto& quad = quadProgram_;
  quad_ = {quad.Uniform("uViewport"), quad.Uniform("uTexture"),   quad.Uniform("uAlphaAtlas"),
           quad.Uniform("uMaskRect"), quad.Uniform("uMaskRadii"), quad.Uniform("uMaskOn")};
  // The boxes are drawn from their uniforms alone.
  glGenVertexArrays(1, &emptyArray_);
  // Position, texture coordinates, tint.
  static_assert(sizeof(Vertex) == 8 * sizeof(float));
  // The counts 2, 2 and 4 must agree with Vertex's field order and with attribute locations 0, 1
  // and 2 in kQuadVertex.
  quads_.Create({2, 2, 4}, sizeof(Vertex));
  return true;
}

// Needs the GL context current. emptyArray_ is zeroed after deletion, so a second call doesn't
// delete it again. The decoded pictures in resources_ are kept.
void UiRenderer::Release() {
  boxProgram_.Release();
  quadProgram_.Release();
  textures_.Release();
  if (emptyArray_) glDeleteVertexArrays(1, &emptyArray_);
  emptyArray_ = 0;
  quads_.Release();
}

void UiRenderer::Draw(int width, int height) {
  // Reset before the early return, so LastElementCount gives 0 for a frame without panels.
  elements_ = 0;
  width_ = width;
  height_ = height;
  auto panels = ui::PanelRegistry::Panels();
  if (panels.empty()) return;
  textures_.Collect();
  glViewport(0, 0, width, height);
  // The UI relies on paint order alone: with depth testing on, nearer parts of the 3D frame could
  // hide it, and with depth writes on, it would disturb the depth buffer.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // From here on the scissor box applies to each draw; DrawElement sets it through SetClip before
  // painting.
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  for (auto* panel : panels) DrawPanel(*panel);
  // A scissor left on would cut later draws and clears to the last element's clip, and a depth
  // mask left off would keep a later glClear from clearing depth. Depth testing and face culling
  // stay off, so a pass that needs them must enable them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Nothing is rounded: at scale 1.5 an element at (10, 21) lands at (15, 31.5). Where whole pixels
// matter, as for glyphs and scissor boxes, the caller rounds.
Rect UiRenderer::ToPixels(const Rect& r) const { return {r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_}; }

void UiRenderer::DrawPanel(ui::Panel& panel) {
  // A zero, negative or NaN factor becomes 1, because DrawText divides by scale_.
  scale_ = panel.ScaleFactor() > 0 ? panel.ScaleFactor() : 1.0f;
  Clip all;
  // Each panel starts from the whole window with no rounded mask, so no clip carries over from the
  // panel before it.
  all.rect = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  DrawElement(panel.VisualTree(), 1.0f, all);
}

// Also resets mask_ to the clip's own mask, dropping any mask set for a single picture. The box is
// widened to whole pixels so that partly covered edges survive: x = 10.4 with width 20.2 becomes
// 10 to 31, a width of 21.
void UiRenderer::SetClip(const Clip& clip) {
  clip_ = clip;
  mask_ = clip.round;
  int x = static_cast<int>(std::floor(clip.rect.x));
  int y = static_cast<int>(std::floor(clip.rect.y));
  int w = static_cast<int>(std::ceil(clip.rect.x + clip.rect.width)) - x;
  int h = static_cast<int>(std::ceil(clip.rect.y + clip.rect.height)) - y;
  // glScissor counts y from the bottom of the window, hence the flip. It rejects a negative size
  // with an error and keeps the previous box, so sizes are floored at zero.
  glScissor(x, height_ - (y + h), std::max(0, w), std::max(0, h));
}

// The clip is a copy, so narrowing it affects this element's descendants but not its siblings.
void UiRenderer::DrawElement(ui::VisualElement& element, float opacity, Clip clip) {
  const auto& style = element.GetComputedStyle();
  // This drops the whole branch, unlike a hidden visibility below, which skips the element's own
  // paint but still visits its children.
  if (style.display == ui::DisplayStyle::None) return;
  Rect world = element.WorldBound();
  // Non-finite bounds must not go further: they could become a child's clip, and converting NaN or
  // infinity to int in SetClip is undefined.
  if (!std::isfinite(world.x) || !std::isfinite(world.width)) return;
  // Opacities multiply on the way down: 0.5 inside 0.5 paints at 0.25. At zero the whole branch
  // can be left out, as no descendant can raise it again.
  opacity *= std::clamp(style.opacity, 0.0f, 1.0f);
  if (opacity <= 0.0f) return;
  Rect pixels = ToPixels(world);
  // Counts elements reached, including those whose visibility keeps them from being painted.
  ++elements_;
  // Needed for each element, because the sibling branch painted before may have left a narrower
  // scissor box or another mask.
  SetClip(clip);
  if (style.visibility == ui::Visibility::Visible) {
    DrawBox(pixels, style, opacity, element);
    // The content rectangle is relative to the element, so the world origin is added before
    // scaling.
    Rect content = element.ContentRect();
    Rect contentPixels = ToPixels({world.x + content.x, world.y + content.y, content.width, content.height});
    DrawWidget(element, style, contentPixels, opacity);
  }
  // Narrowed only after the element has painted itself, so its own box and border aren't cut by
  // the clip meant for its children.
  if (style.overflow == ui::Overflow::Hidden) {
    clip.rect = Intersect(clip.rect, pixels);
    clip.empty = clip.rect.width <= 0 || clip.rect.height <= 0;
    // A clip holds one rounded box, so a nested one replaces its ancestor's, whose rectangle still
    // counts through clip.rect. An element with square corners leaves the ancestor's mask in
    // place.
    if (auto round = RoundedBoxOf(pixels, style, element); round.on) clip.round = round;
  }
  if (clip.empty) return;
  auto children = element.HierarchyChildren();
  for (const auto& child : children) DrawElement(*child, opacity, clip);
}

// Paints fill and borders in one draw, then the background picture over them. All four radii
// resolve against the element's layout width in panel units and are scaled afterwards.
void UiRenderer::DrawBox(const Rect& pixels, const ui::ComputedStyle& style, float opacity,
                         const ui::VisualElement& element) {
  float reference = element.Layout().width;
  float radii[4] = {Radius(style.borderTopLeftRadius, reference) * scale_,
                    Radius(style.borderTopRightRadius, reference) * scale_,
                    Radius(style.borderBottomRightRadius, reference) * scale_,
                    Radius(style.borderBottomLeftRadius, reference) * scale_};
  float borders[4] = {style.borderLeftWidth * scale_, style.borderTopWidth * scale_, style.borderRightWidth * scale_,
                      style.borderBottomWidth * scale_};
  bool hasBorder = (borders[0] > 0 && style.borderLeftColor.a > 0) || (borders[1] > 0 && style.borderTopColor.a > 0) ||
                   (borders[2] > 0 && style.borderRightColor.a > 0) ||
                   (borders[3] > 0 && style.borderBottomColor.a > 0);
  if (style.backgroundColor.a > 0.0f || hasBorder) {
    boxProgram_.Use();
    glBindVertexArray(emptyArray_);
    glUniform2f(box_.viewport, static_cast<float>(width_), static_cast<float>(height_));
    glUniform4f(box_.rect, pixels.x, pixels.y, pixels.width, pixels.height);
    glUniform4f(box_.radii, radii[0], radii[1], radii[2], radii[3]);
    glUniform4f(box_.borders, borders[0], borders[1], borders[2], borders[3]);
    auto colour = [&](GLint location, Color c) {
      c = Faded(c, opacity);
      glUniform4f(location, c.r, c.g, c.b, c.a);
    };
    colour(box_.fill, style.backgroundColor);
    // A side without a border is given the fill colour, so wherever the shader picks that side,
    // its mix of border and fill still yields the fill.
    colour(box_.left, borders[0] > 0 ? style.borderLeftColor : style.backgroundColor);
    colour(box_.top, borders[1] > 0 ? style.borderTopColor : style.backgroundColor);
    colour(box_.right, borders[2] > 0 ? style.borderRightColor : style.backgroundColor);
    colour(box_.bottom, borders[3] > 0 ? style.borderBottomColor : style.backgroundColor);
    SetMaskUniforms(box_.maskRect, box_.maskRadii, box_.maskOn);
    // The vertex shader builds the corners from the bits of gl_VertexID: 0 to 3 give (0,0), (1,0),
    // (0,1) and (1,1), which is strip order.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  const auto& background = style.backgroundImage;
  if (!background.IsEmpty()) {
    // A texture set directly wins over the resource path; if neither yields one, no picture is
    // drawn.
    auto texture = background.texture ? background.texture : ResourceTexture(background.resourcePath);
    if (texture) {
      // Inside the element's own rounded corners (a round avatar).
      const RoundedMask outer = mask_;
      if (auto round = RoundedBoxOf(pixels, style, element); round.on) mask_ = round;
      DrawTexture(textures_.Get(texture), pixels, {0, 0, 1, 1}, Faded(style.backgroundImageTintColor, opacity));
      // DrawWidget paints this element's content next and must be cut by the branch's mask, not by
      // this element's corners.
      mask_ = outer;
    }
  }
}

// Radii are limited to half the shorter side, so a 40 by 40 pixel box with a radius of 100 gets 20
// and becomes a circle. One rounded corner is enough to turn the mask on; a box without area has a
// limit of 0 and leaves it off.
UiRenderer::RoundedMask UiRenderer::RoundedBoxOf(const Rect& pixels, const ui::ComputedStyle& style,
                                                 const ui::VisualElement& element) const {
  RoundedMask mask;
  const float reference = element.Layout().width;
  const float limit = std::max(0.0f, std::min(pixels.width, pixels.height) / 2);
  const ui::Length* corners[4] = {&style.borderTopLeftRadius, &style.borderTopRightRadius,
                                  &style.borderBottomRightRadius, &style.borderBottomLeftRadius};
  for (int i = 0; i < 4; ++i) {
    mask.radii[i] = std::min(Radius(*corners[i], reference) * scale_, limit);
    mask.on = mask.on || mask.radii[i] > 0.0f;
  }
  mask.rect = pixels;
  return mask;
}

// The program that owns these locations must be in use. With the mask off, the rectangle and radii
// can keep old values, because the shader returns before reading them.
void UiRenderer::SetMaskUniforms(GLint rect, GLint radii, GLint on) const {
  glUniform1i(on, mask_.on ? 1 : 0);
  if (!mask_.on) return;
  glUniform4f(rect, mask_.rect.x, mask_.rect.y, mask_.rect.width, mask_.rect.height);
  glUniform4f(radii, mask_.radii[0], mask_.radii[1], mask_.radii[2], mask_.radii[3]);
}

// Goes through DrawTexture and so overwrites vertices_; a caller with quads still waiting there
// must move them away first, as DrawText does.
void UiRenderer::FillRect(const Rect& pixels, Color color) {
  if (color.a <= 0.0f || pixels.width <= 0 || pixels.height <= 0) return;
  DrawTexture(textures_.White(), pixels, {0, 0, 1, 1}, color);
}

// Replaces the contents of vertices_ with two triangles and sends them at once, under the mask and
// scissor box in force at this moment.
void UiRenderer::DrawTexture(GLuint texture, const Rect& p, Rect uv, Color tint) {
  // Texture rows start at the bottom: v = 1 is the picture's top.
  float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y + uv.height, vBottom = uv.y;
  vertices_ = {{p.x, p.y, u0, vTop, tint.r, tint.g, tint.b, tint.a},
               {p.x + p.width, p.y, u1, vTop, tint.r, tint.g, tint.b, tint.a},
               {p.x + p.width, p.y + p.height, u1, vBottom, tint.r, tint.g, tint.b, tint.a},
               {p.x, p.y, u0, vTop, tint.r, tint.g, tint.b, tint.a},
               {p.x + p.width, p.y + p.height, u1, vBottom, tint.r, tint.g, tint.b, tint.a},
               {p.x, p.y + p.height, u0, vBottom, tint.r, tint.g, tint.b, tint.a}};
  Flush(texture, false);
}

// Reads mask_ at the time of the call, so a temporary mask has to stay set until this returns.
// Expects texture unit 0 to be active, as Draw arranges, and leaves vertices_ empty for the next
// batch.
void UiRenderer::Flush(GLuint texture, bool alphaAtlas) {
  if (vertices_.empty()) return;
  quadProgram_.Use();
  glUniform2f(quad_.viewport, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(quad_.texture, 0);
  glUniform1i(quad_.alphaAtlas, alphaAtlas ? 1 : 0);
  SetMaskUniforms(quad_.maskRect, quad_.maskRadii, quad_.maskOn);
  glBindTexture(GL_TEXTURE_2D, texture);
  quads_.Bind();
  quads_.Upload(vertices_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

std::shared_ptr<Texture2D> UiRenderer::ResourceTexture(const std::string& path) {
  auto found = resources_.find(path);
  if (found != resources_.end()) return found->second;
  std::shared_ptr<Texture2D> texture;
  if (auto file = Resources::Locate(path, {".png", ".jpg", ".jpeg"})) texture = ImageCodec::DecodeFile(*file);
  // A failed lookup is stored as null too, so a missing picture costs one search instead of one
  // per frame. It also means that a file added or changed later isn't picked up for a path already
  // asked for.
  resources_[path] = texture;
  return texture;
}

// Lays the text out in panel units, then paints in layers: selection, marks, glyphs in one batch,
// lines, caret. The box is in pixels. An override colour with zero alpha means the style's colour,
// and input is null for anything but a text field.
void UiRenderer::DrawText(const ui::RichText& text, const ui::ComputedStyle& style, const Rect& box, float opacity,
                          Color colourOverride, ui::TextField* input) {
  float fontSize = style.fontSize.Resolve(0.0f);
  // Written as a negated test so that NaN falls back to 12 as well.
  if (!(fontSize > 0.0f)) fontSize = 12.0f;
  // Laid out in panel units (as the layout measured it), drawn in pixels.
  float width = box.width / scale_;
  // A one-line field's text stays on one line, scrolled sideways as the field
  // keeps its caret in view (the caller clips it to the box); other texts
  // break where the layout pass measured them (on the plain text).
  const bool oneLine = input && !input->Multiline();
  TextLayout layout;
  if (oneLine) {
    layout = TextLayout::Lay(text, fontSize, style.fontStyle, ui::WhiteSpace::NoWrap,
                             std::numeric_limits<float>::quiet_NaN(), *font_);
  } else {
    auto plain = ui::RichText::Plain(text.PlainText());
    auto measured = TextLayout::Lay(plain, fontSize, style.fontStyle, style.whiteSpace, width, *font_);
    std::vector<std::size_t> breaks;
    // Starts at 1 because the first line's start is no break: lines starting at characters 0, 12
    // and 25 give the breaks 12 and 25. Reusing them keeps a wide span, such as bold, from adding
    // lines that the layout left no room for.
    for (std::size_t i = 1; i < measured.lines.size(); ++i) breaks.push_back(measured.lines[i].firstIndex);
    layout = TextLayout::Lay(text, fontSize, style.fontStyle, style.whiteSpace, width, *font_, &breaks);
  }
  // For middle alignment, text 16 high in a box 40 high starts 12 down. Text 50 high starts at -5
  // and so overflows equally above and below.
  float top = box.y / scale_ + (box.height / scale_ - layout.size.y) * VerticalShare(style.textAlign);
  float left = box.x / scale_;
  float share = HorizontalShare(style.textAlign);
  float scroll = oneLine ? input->ScrollOffset() : 0.0f;
  // Where a line starts: aligned in the box, or, when wider, scrolled.
  auto lineLeft = [&](const TextLayout::Line& line) {
    float offset = (width - line.width) * share;
    // Free space is floored at zero so that alignment and scrolling don't both shift a long line:
    // 260 wide in a box of 200, aligned right and scrolled by 60, it starts at 0 - 60 = -60 rather
    // than -120.
    if (oneLine) offset = std::max(0.0f, offset) - scroll;
    return left + offset;
  };
  // Glyphs outside the clip are not sent (a long one-line value).
  float visibleLeft = clip_.rect.x, visibleRight = clip_.rect.x + clip_.rect.width;

  // A text field's selection goes under its text, its caret over it.
  if (input && input->HasSelection() && !input->ShowsPlaceholder()) {
    // The cursor can lie on either side of the selection's other end, so the two are sorted into a
    // half-open range: cursor 3 and select 7, or the reverse, cover characters 3 to 6.
    auto from = static_cast<std::size_t>(std::min(input->CursorIndex(), input->SelectIndex()));
    auto to = static_cast<std::size_t>(std::max(input->CursorIndex(), input->SelectIndex()));
    for (const auto& line : layout.lines) {
      float lineX = lineLeft(line);
      for (const auto& ch : line.characters) {
        if (ch.index < from || ch.index >= to) continue;
        // Painted at once, which is possible here because no glyphs have been gathered in
        // vertices_ yet.
        FillRect({(lineX + ch.x) * scale_, (top + line.top) * scale_, ch.advance * scale_, line.height * scale_},
                 Faded(kSelection, opacity));
      }
    }
  }

  Color base = colourOverride.a > 0.0f ? colourOverride : style.color;
  // Marks go under the glyphs, underlines and strike-throughs over them.
  std::vector<std::pair<Rect, Color>> marks, strokes;
  for (const auto& line : layout.lines) {
    float lineX = lineLeft(line);
    float baseline = (top + line.top + line.ascent) * scale_;
    for (const auto& ch : line.characters) {
      const auto* span = ch.style;
      float x = (lineX + ch.x) * scale_;
      // Outside the clip, with an em to spare for glyphs reaching past their advance: skipped.
      float em = ch.size * scale_;
      // With the clip ending at 300 and an em of 16, a character starting at 315 is kept and one
      // at 317 is skipped. The test is horizontal only; lines above or below the clip are left to
      // the scissor box.
      if (x > visibleRight + em || x + ch.advance * scale_ + em < visibleLeft) continue;
      if (span && span->mark) {
        marks.push_back({{x, (top + line.top) * scale_, ch.advance * scale_, line.height * scale_}, Faded(*span->mark, opacity)});
      }
      Color colour = Faded(span && span->color ? *span->color : base, opacity);
      if (span && (span->underline || span->strikethrough)) {
        // Six percent of the pixel size, but at least one pixel so it can't fade out: size 50
        // gives 3, size 12 would give 0.72 and gets 1.
        float thickness = std::max(1.0f, ch.size * scale_ * 0.06f);
        if (span->underline) strokes.push_back({{x, baseline + thickness, ch.advance * scale_, thickness}, colour});
        if (span->strikethrough) {
          strokes.push_back({{x, baseline - ch.size * scale_ * 0.3f, ch.advance * scale_, thickness}, colour});
        }
      }
      // Blanks need no glyph, but they are skipped only after their mark and lines were added, so
      // an underline runs unbroken between words.
      if (ch.code == U' ' || ch.code == U'\t') continue;
      // Asks for the glyph at its final pixel size, so it is drawn one texel to a pixel: size 13
      // at scale 1.5 is 19.5 and rounds to 20.
      const auto* glyph = font_->GlyphAt(ch.code, ch.face, static_cast<int>(std::lround(ch.size * scale_)));
      if (!glyph) {
        // The quads gathered so far point at places in the old atlas, so they are dropped. Marks,
        // lines and caret are left out for this frame as well.
        vertices_.clear();
        return;  // the atlas was full and starts again: the next frame draws the text
      }
      if (glyph->width == 0) continue;
      // The pen position is rounded before the glyph's whole-pixel offsets are added, so texels
      // fall on the pixel grid and the text isn't blurred.
      float gx = std::round(x) + static_cast<float>(glyph->left);
      float gy = std::round(baseline) - static_cast<float>(glyph->top);
      float atlas = static_cast<float>(font_->AtlasSize());
      // Atlas pixels become 0 to 1 coordinates: 256 in an atlas of 1024 is 0.25. Here the smaller
      // v belongs to the upper edge, the opposite of DrawTexture.
      float u0 = glyph->x / atlas, v0 = glyph->y / atlas;
      float u1 = (glyph->x + glyph->width) / atlas, v1 = (glyph->y + glyph->height) / atlas;
      float gw = static_cast<float>(glyph->width), gh = static_cast<float>(glyph->height);
      auto push = [&](float px, float py, float u, float v) {
        vertices_.push_back({px, py, u, v, colour.r, colour.g, colour.b, colour.a});
      };
      push(gx, gy, u0, v0);
      push(gx + gw, gy, u1, v0);
      push(gx + gw, gy + gh, u1, v1);
      push(gx, gy, u0, v0);
      push(gx + gw, gy + gh, u1, v1);
      push(gx, gy + gh, u0, v1);
    }
  }
  std::vector<Vertex> glyphs;
  // The glyphs are set aside because FillRect reuses and clears vertices_; without the swap, the
  // first mark would wipe them out.
  glyphs.swap(vertices_);
  for (const auto& [rect, colour] : marks) FillRect(rect, colour);
  vertices_.swap(glyphs);
  Flush(font_->Texture(), true);
  for (const auto& [rect, colour] : strokes) FillRect(rect, colour);

  if (input && input->HasFocus()) {
    const TextLayout::Line* line = nullptr;
    // While the placeholder shows, the caret sits at its start, since the cursor index refers to
    // the field's value.
    Vector2 at = layout.CursorPosition(static_cast<std::size_t>(input->ShowsPlaceholder() ? 0 : input->CursorIndex()),
                                       &line);
    float lineX = line ? lineLeft(*line) : left - scroll;
    float height = line ? line->height : fontSize * font_->LineHeight();
    // Rounded in x and at least one pixel wide, so the caret stays sharp and visible at small
    // scales. It takes the full text colour even beside a faint placeholder.
    FillRect({std::round((lineX + at.x) * scale_), (top + at.y) * scale_, std::max(1.0f, scale_), height * scale_},
             Faded(style.color, opacity));
  }
}

// The first cast that succeeds ends the method, so a type derived from another one tested here
// must be tested before it. Elements that match none, such as plain containers, paint nothing
// here.
void UiRenderer::DrawWidget(ui::VisualElement& element, const ui::ComputedStyle& style, const Rect& content,
                            float opacity) {
  if (auto* field = dynamic_cast<ui::TextField*>(&element)) {
    if (!field->Multiline()) {
      // A one-line field's text stays inside its box: between the paddings,
      // over the whole height.
      Rect box = ToPixels(element.WorldBound());
      Clip inner = clip_;
      inner.rect = Intersect(clip_.rect, {content.x, box.y, content.width, box.height});
      if (inner.rect.width <= 0 || inner.rect.height <= 0) return;
      // Doesn't need undoing: DrawElement sets the clip again for the next element. It must come
      // before DrawText, which also reads clip_ to skip characters out of view.
      SetClip(inner);
    }
    if (field->ShowsPlaceholder()) {
      Color faint = style.color;
      faint.a *= 0.5f;
      auto placeholder = ui::RichText::Plain(field->Placeholder());
      DrawText(placeholder, style, content, opacity, faint, field);
    } else {
      DrawText(field->DisplayedText(), style, content, opacity, Color::Clear(), field);
    }
    return;
  }
  if (auto* text = dynamic_cast<ui::TextElement*>(&element)) {
    DrawText(text->DisplayedText(), style, content, opacity, Color::Clear(), nullptr);
    return;
  }
  if (auto* image = dynamic_cast<ui::Image*>(&element)) {
    // A texture set directly wins over the source path.
    auto texture = image->Texture() ? image->Texture() : ResourceTexture(image->Source());
    if (!texture) return;
    Rect world = element.WorldBound();
    Rect local = image->DrawRect();
    Rect drawn = ToPixels({world.x + local.x, world.y + local.y, local.width, local.height});
    // A cropped picture stays inside its box, and inside its rounded corners.
    glScissor(static_cast<int>(content.x), height_ - static_cast<int>(content.y + content.height),
              static_cast<int>(std::ceil(content.width)), static_cast<int>(std::ceil(content.height)));
    const RoundedMask outer = mask_;
    if (auto round = RoundedBoxOf(ToPixels(world), style, element); round.on) mask_ = round;
    DrawTexture(textures_.Get(texture), drawn, {0, 0, 1, 1}, Faded(image->TintColor(), opacity));
    mask_ = outer;
    return;
  }
  if (auto* toggle = dynamic_cast<ui::Toggle*>(&element)) {
    float fontSize = style.fontSize.Resolve(0.0f) * scale_;
    // The check box is 1.1 times the font size, at least 10 pixels, but never taller than the
    // content: size 20 gives 22, and 15 if the content is only 15 high.
    float side = std::min(content.height, std::max(10.0f, fontSize * 1.1f));
    Rect box{content.x, content.y + (content.height - side) / 2, side, side};
    float line = std::max(1.0f, scale_);
    Color ink = Faded(style.color, opacity);
    FillRect({box.x, box.y, box.width, line}, ink);
    FillRect({box.x, box.y + box.height - line, box.width, line}, ink);
    FillRect({box.x, box.y, line, box.height}, ink);
    FillRect({box.x + box.width - line, box.y, line, box.height}, ink);
    if (toggle->Value()) {
      // With a side of 20 the inset is 4.4, which leaves a check 11.2 wide.
      float inset = std::max(2.0f, side * 0.22f);
      FillRect({box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset}, Faded(kAccent, opacity));
    }
    const std::string& label = toggle->Text().empty() ? toggle->LabelText() : toggle->Text();
    if (!label.empty()) {
      auto text = ui::RichText::Plain(label);
      float gap = side * 0.4f;
      // The label starts after the box and a gap of 0.4 of its side: a side of 20 puts it 28
      // pixels in. Its width is floored at zero for toggles too narrow to hold one.
      DrawText(text, style, {box.x + side + gap, content.y, std::max(0.0f, content.width - side - gap), content.height},
               opacity, Color::Clear(), nullptr);
    }
    return;
  }
  if (auto* bar = dynamic_cast<ui::ProgressBar*>(&element)) {
    float range = bar->HighValue() - bar->LowValue();
    // An empty range shows no progress instead of dividing by zero. A reversed range works too:
    // from 100 down to 0, the value 25 gives -75 / -100 = 0.75.
    float share = range != 0.0f ? std::clamp((bar->Value() - bar->LowValue()) / range, 0.0f, 1.0f) : 0.0f;
    FillRect(content, Faded({0.5f, 0.5f, 0.5f, 0.25f}, opacity));
    FillRect({content.x, content.y, content.width * share, content.height}, Faded(kAccent, opacity));
    if (!bar->Title().empty()) {
      auto title = ui::RichText::Plain(bar->Title());
      // The style is copied so that centring the title doesn't alter the element's own style.
      auto centred = style;
      centred.textAlign = ui::TextAnchor::MiddleCenter;
      DrawText(title, centred, content, opacity, Color::Clear(), nullptr);
    }
    return;
  }
  if (auto* slider = dynamic_cast<ui::Slider*>(&element)) {
    float share = std::clamp(slider->NormalizedValue(), 0.0f, 1.0f);
    float track = std::max(2.0f, 3.0f * scale_);
    float knob = std::min(content.height, 14.0f * scale_);
    float y = content.y + content.height / 2;
    FillRect({content.x, y - track / 2, content.width, track}, Faded({0.5f, 0.5f, 0.5f, 0.5f}, opacity));
    FillRect({content.x, y - track / 2, content.width * share, track}, Faded(kAccent, opacity));
    // The knob travels the width less its own size and so stays inside: 200 wide with a knob of
    // 14, a share of 0.5 puts its left edge at 93 and its centre at 100, where the filled track
    // ends.
    float cx = content.x + (content.width - knob) * share;
    FillRect({cx, y - knob / 2, knob, knob}, Faded(kAccent, opacity));
    return;
  }
  if (auto* scroller = dynamic_cast<ui::Scroller*>(&element)) {
    float range = scroller->HighValue() - scroller->LowValue();
    // With no range there is nothing to scroll, so no handle is drawn, and the division below
    // can't be by zero.
    if (range <= 0.0f) return;
    float share = std::clamp((scroller->Value() - scroller->LowValue()) / range, 0.0f, 1.0f);
    Color handle = Faded({0.5f, 0.5f, 0.5f, 0.6f}, opacity);
    if (scroller->IsVertical()) {
      // The handle is a quarter of the track, not a measure of how much content is visible: 200
      // pixels give a handle of 50 that travels the other 150.
      float length = std::max(content.height * 0.25f, 12.0f * scale_);
      FillRect({content.x, content.y + (content.height - length) * share, content.width, length}, handle);
    } else {
      float length = std::max(content.width * 0.25f, 12.0f * scale_);
      FillRect({content.x + (content.width - length) * share, content.y, length, content.height}, handle);
    }
    return;
  }
  if (auto* dropdown = dynamic_cast<ui::DropdownField*>(&element)) {
    // The arrow is a text character after the value, so it shares the value's font, colour and
    // alignment.
    auto value = ui::RichText::Plain(dropdown->Value() + "  \u25BE");
    DrawText(value, style, content, opacity, Color::Clear(), nullptr);
  }
}

}  // namespace engine

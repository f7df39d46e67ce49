#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/desktop/GlApi.h"

namespace engine {

// The UI's font: DejaVu Sans (Latin, Greek, Cyrillic and more) in its four
// faces, read with FreeType. Metrics are unhinted and scale linearly with
// the size, so a text measures the same at every panel scale; glyphs are
// rasterised at whole pixel sizes into one alpha atlas texture (made again
// when full).
class FontAtlas {
 public:
  enum Face { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

  static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

  struct Glyph {
    // Atlas texel rectangle (0 size for blank glyphs).
    int x = 0, y = 0, width = 0, height = 0;
    // Offset of the bitmap's top-left corner from the pen on the baseline.
    int left = 0, top = 0;
  };

  // Opens the faces; null with the reason (a missing font names its package).
  static std::unique_ptr<FontAtlas> Open(std::string& error);
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  // Whether the regular face draws the character (not its missing-glyph box).
  bool HasGlyph(char32_t character) const;
  // Advance of a character at size 1 (multiply by the font size).
  float Advance(char32_t character, Face face);
  // Line height, ascent and descent at size 1.
  float LineHeight() const { return lineHeight_; }
  float Ascent() const { return ascent_; }

  // The glyph at a pixel size, rasterised into the atlas on first use (the
  // GL context must be current). Null when the atlas was just made again
  // (every earlier glyph is gone; the caller draws again next frame).
  const Glyph* GlyphAt(char32_t character, Face face, int pixelSize);
  GLuint Texture() const { return texture_; }
  int AtlasSize() const { return kAtlasSize; }
  // Counts how often the atlas filled up and was cleared.
  int Resets() const { return resets_; }
  void ReleaseTexture();

 private:
  static constexpr int kAtlasSize = 1024;
  FontAtlas() = default;
  struct Faces;
  void ClearAtlas();

  std::unique_ptr<Faces> faces_;
  float lineHeight_ = 1.2f;
  float ascent_ = 0.9f;
  std::map<std::pair<char32_t, int>, float> advances_;
  std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
  GLuint texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int resets_ = 0;
};

}  // namespace engine

/*
 * Reads four font faces with FreeType, answers their metrics at size 1 and packs rasterised glyphs
 * into one GL texture. Advances are cached by character and face, glyphs also by pixel size. The
 * faces are shared by measuring and rasterising, so each sets its pixel size before loading a
 * character. Open, HasGlyph and Advance make no GL calls; GlyphAt and ReleaseTexture do.
 */
#include "engine/desktop/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace engine {

namespace {

// Metrics are read at this pixel size and divided by it, which gives them at size 1.
constexpr int kReferenceSize = 64;
constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};

}  // namespace

// Owns the FreeType handles. The faces are released before the library they were opened with.
struct FontAtlas::Faces {
  FT_Library library = nullptr;
  FT_Face face[4] = {nullptr, nullptr, nullptr, nullptr};
  ~Faces() {
    for (auto* f : face) {
      if (f) FT_Done_Face(f);
    }
    if (library) FT_Done_FreeType(library);
  }
  // The face to use: the asked one when it was found, else the regular one.
  FT_Face Get(int which) const { return face[which] ? face[which] : face[0]; }
};

std::unique_ptr<FontAtlas> FontAtlas::Open(std::string& error) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->faces_ = std::make_unique<Faces>();
  auto& faces = *atlas->faces_;
  if (FT_Init_FreeType(&faces.library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  // Only the regular face is required. Another one that fails to open stays null, and Get answers
  // the regular face in its place.
  for (int i = 0; i < 4; ++i) {
    auto path = std::filesystem::path(kFontFolder) / kFiles[i];
    if (FT_New_Face(faces.library, path.c_str(), 0, &faces.face[i]) != 0) {
      faces.face[i] = nullptr;
      if (i == 0) {
        error = "The UI font is missing: " + path.string() + " (Debian package fonts-dejavu-core)";
        return nullptr;
      }
    }
  }
  FT_Face regular = faces.face[0];
  FT_Set_Pixel_Sizes(regular, 0, kReferenceSize);
  // FreeType gives these metrics in 1/64 pixel: a height of 4800 is 75 pixels, and divided by the
  // reference size 1.171875.
  atlas->lineHeight_ = static_cast<float>(regular->size->metrics.height) / 64.0f / kReferenceSize;
  atlas->ascent_ = static_cast<float>(regular->size->metrics.ascender) / 64.0f / kReferenceSize;
  return atlas;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::HasGlyph(char32_t character) const { return FT_Get_Char_Index(faces_->Get(Regular), character) != 0; }

float FontAtlas::Advance(char32_t character, Face face) {
  auto key = std::make_pair(character, static_cast<int>(face));
  auto found = advances_.find(key);
  if (found != advances_.end()) return found->second;
  FT_Face f = faces_->Get(face);
  FT_Set_Pixel_Sizes(f, 0, kReferenceSize);
  float advance = 0.0f;
  // The linear advance is in 1/65536 pixel, so 2097152 means 32 pixels, or 0.5 at size 1. A
  // character that fails to load is cached with advance 0.
  if (FT_Load_Char(f, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    advance = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.0f / kReferenceSize;
  }
  advances_.emplace(key, advance);
  return advance;
}

// Empties the glyph map and the shelves together with the pixels, since the old rectangles no
// longer hold their glyphs. Pointers handed out by GlyphAt end here; the texture name stays the
// same.
void FontAtlas::ClearAtlas() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> zero(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The pointer stays valid while other glyphs are added, because map entries do not move, until the
// atlas is cleared or released.
const FontAtlas::Glyph* FontAtlas::GlyphAt(char32_t character, Face face, int pixelSize) {
  if (!texture_) ClearAtlas();
  pixelSize = std::max(1, std::min(pixelSize, 256));
  auto key = std::make_tuple(character, static_cast<int>(face), pixelSize);
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return &found->second;

  FT_Face f = faces_->Get(face);
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
  Glyph glyph;
  if (FT_Load_Char(f, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = f->glyph->bitmap_left;
    glyph.top = f->glyph->bitmap_top;
    if (glyph.width > 0 && glyph.height > 0) {
      // Glyphs fill shelves from left to right with one texel between them, so that linear
      // filtering does not pick up a neighbour. At shelfX_ 1000 a glyph 23 wide still fits (1024),
      // one 24 wide starts a new shelf below the tallest glyph of this one.
      if (shelfX_ + glyph.width + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
      }
      if (shelfY_ + glyph.height + 1 > kAtlasSize) {
        ++resets_;
        ClearAtlas();
        return nullptr;
      }
      glyph.x = shelfX_;
      glyph.y = shelfY_;
      shelfX_ += glyph.width + 1;
      shelfHeight_ = std::max(shelfHeight_, glyph.height);
      glBindTexture(GL_TEXTURE_2D, texture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Bitmap rows can be longer than the glyph is wide, so the row length is the pitch. It is
      // set back to 0 afterwards, as it would also apply to later texture uploads.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
      glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                      bitmap.buffer);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
  }
  // Blank glyphs and those that failed to load are stored too, with size 0, so they are not tried
  // again.
  return &glyphs_.emplace(key, glyph).first->second;
}

// The shelves need no reset here: with no texture, the next GlyphAt goes through ClearAtlas first.
void FontAtlas::ReleaseTexture() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  glyphs_.clear();
}

}  // namespace engine

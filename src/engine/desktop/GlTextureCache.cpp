/*
 * Keeps one GL texture per engine texture and brings it up to date when it is asked for. Get
 * compares the stored revision, filter and wrap with the texture's current ones and does only the
 * work that differs. Entries are keyed by address but hold a weak pointer, which tells a live
 * texture from a freed one and lets Collect delete the GL names left over.
 */
#include "engine/desktop/GlTextureCache.h"

#include "engine/scene/Texture2D.h"

namespace engine {

namespace {

// Acts on whichever texture is bound, so callers bind first. Magnification has no mipmapped mode,
// hence trilinear falls back to linear there.
void ApplySampling(FilterMode filter, TextureWrapMode wrap) {
  bool point = filter == FilterMode::Point;
  bool mipmaps = filter == FilterMode::Trilinear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint mode = wrap == TextureWrapMode::Repeat   ? GL_REPEAT
               : wrap == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                 : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

}  // namespace

GlTextureCache::~GlTextureCache() = default;

GLuint GlTextureCache::White() {
  if (!white_) {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    ApplySampling(FilterMode::Point, TextureWrapMode::Clamp);
  }
  return white_;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->IsDestroyed() || texture->Width() <= 0 || texture->Height() <= 0) return White();
  auto& entry = entries_[texture.get()];
  auto known = entry.texture.lock();
  // A new texture may be allocated at a freed one's address; the weak pointer then no longer
  // matches, and the pixels are uploaded again under the same GL name.
  bool upload = known != texture || entry.id == 0 || entry.revision != texture->Revision();
  bool sampling = upload || entry.filter != static_cast<int>(texture->Filter()) ||
                  entry.wrap != static_cast<int>(texture->Wrap());
  if (!upload && !sampling) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  if (upload) {
    entry.texture = texture;
    entry.revision = texture->Revision();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both the engine and GL keep the bottom row first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
  }
  bool trilinear = texture->Filter() == FilterMode::Trilinear;
  // Mipmaps are rebuilt after an upload and on a switch to trilinear, since uploads under other
  // filters leave them out. This must run before entry.filter is overwritten below.
  if (trilinear && (upload || entry.filter != static_cast<int>(FilterMode::Trilinear))) glGenerateMipmap(GL_TEXTURE_2D);
  entry.filter = static_cast<int>(texture->Filter());
  entry.wrap = static_cast<int>(texture->Wrap());
  ApplySampling(texture->Filter(), texture->Wrap());
  return entry.id;
}

void GlTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto texture = it->second.texture.lock();
    if (!texture || texture->IsDestroyed()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextureCache::Release() {
  for (auto& [key, entry] : entries_) {
    // GL names are deleted before the map is cleared, as the entries hold the only record of them.
    if (entry.id) glDeleteTextures(1, &entry.id);
  }
  entries_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace engine

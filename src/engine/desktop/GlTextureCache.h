#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/desktop/GlApi.h"

namespace engine {

class Texture2D;

// Uploads textures once and again when their pixels change (revision), with
// their filter and wrap modes; entries of freed textures are dropped at the
// next Collect. A 1 x 1 white texture stands in for "no texture". The GL
// context must be current for every call.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  // The GL texture of `texture`, or the white one for none (or an empty one).
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  GLuint White();
  void Collect();
  void Release();

 private:
  struct Entry {
    std::weak_ptr<Texture2D> texture;
    std::uint64_t revision = 0;
    int filter = -1;
    int wrap = -1;
    GLuint id = 0;
  };

  std::unordered_map<const Texture2D*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace engine

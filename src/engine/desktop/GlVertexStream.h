#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/desktop/GlApi.h"

namespace engine {

// A vertex array over one buffer of interleaved float attributes that is
// filled again for every draw: the scene's lines and sprites, the UI's
// quads. Attribute i holds the i-th count of floats, packed in order.
class GlVertexStream {
 public:
  GlVertexStream() = default;
  GlVertexStream(const GlVertexStream&) = delete;
  GlVertexStream& operator=(const GlVertexStream&) = delete;
  ~GlVertexStream();

  // Makes the array and its buffer; `stride` is the size of one vertex.
  void Create(std::initializer_list<GLint> floatsPerAttribute, GLsizei stride);
  void Release();

  void Bind() const { glBindVertexArray(array_); }
  // Replaces the buffer's contents with the vertices.
  template <typename Vertex>
  void Upload(const std::vector<Vertex>& vertices) const {
    Upload(vertices.data(), vertices.size() * sizeof(Vertex));
  }

 private:
  void Upload(const void* data, std::size_t bytes) const;

  GLuint array_ = 0;
  GLuint buffer_ = 0;
};

}  // namespace engine

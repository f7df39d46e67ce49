/*
 * Describes an interleaved vertex layout once in Create and refills the buffer behind it in
 * Upload.
 */
#include "engine/desktop/GlVertexStream.h"

namespace engine {

GlVertexStream::~GlVertexStream() { Release(); }

void GlVertexStream::Create(std::initializer_list<GLint> floatsPerAttribute, GLsizei stride) {
  Release();
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  // The buffer must be bound before the loop, because each attribute pointer records the current
  // one. Counts {3, 4, 2} give byte offsets 0, 12 and 28.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  GLuint index = 0;
  std::size_t offset = 0;
  for (GLint floats : floatsPerAttribute) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    ++index;
    offset += static_cast<std::size_t>(floats) * sizeof(float);
  }
  glBindVertexArray(0);
}

void GlVertexStream::Release() {
  if (array_) glDeleteVertexArrays(1, &array_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  array_ = buffer_ = 0;
}

void GlVertexStream::Upload(const void* data, std::size_t bytes) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // New storage under the same buffer name keeps the vertex array's pointers valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace engine

#pragma once
// Owning handles for OpenGL objects, so every buffer, texture and program is
// freed with the value that holds it. Requires a current GL context for the
// whole life of each value.
#include <epoxy/gl.h>

#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace zd::gl {

// A failure of the GL layer: a shader that does not compile, a framebuffer
// the driver refuses.
class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One GL name and the function that deletes it; movable, not copyable.
template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint id) : id_(id) {}
  ~Handle() { reset(); }
  Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void delete_buffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_texture(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);
void delete_program(GLuint id);
void delete_shader(GLuint id);

using Buffer = Handle<delete_buffer>;
using VertexArray = Handle<delete_vertex_array>;
using Texture = Handle<delete_texture>;
using Framebuffer = Handle<delete_framebuffer>;
using Renderbuffer = Handle<delete_renderbuffer>;
using Shader = Handle<delete_shader>;

Buffer make_buffer();
VertexArray make_vertex_array();
Texture make_texture();
Framebuffer make_framebuffer();
Renderbuffer make_renderbuffer();

// Uploads `bytes` to `buffer` bound at `target` (GL_ARRAY_BUFFER, ...).
void upload(GLenum target, const Buffer& buffer, std::span<const std::byte> bytes,
            GLenum usage = GL_STATIC_DRAW);
template <class T>
void upload(GLenum target, const Buffer& buffer, std::span<const T> items, GLenum usage = GL_STATIC_DRAW) {
  upload(target, buffer, std::as_bytes(items), usage);
}

// A linked program from vertex and fragment sources. `name` appears in the
// error a failed compile or link throws.
class Program {
 public:
  Program() = default;
  Program(std::string_view name, std::string_view vertex, std::string_view fragment);
  GLuint id() const { return program_.id(); }
  explicit operator bool() const { return bool(program_); }
  void use() const { glUseProgram(program_.id()); }
  // -1 for a uniform the compiler removed, which GL then ignores.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  Handle<delete_program> program_;
};

// Stops with a GlError naming `where` when the driver reported an error
// since the last check.
void check(std::string_view where);

}  // namespace zd::gl

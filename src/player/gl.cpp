/*
 * Creates, fills and deletes OpenGL objects behind owning handles, and turns shader, link and
 * driver errors into GlError exceptions. Program compiles both stages through compile and links
 * them; the handles free what was made when a step throws.
 */
#include "player/gl.hpp"

#include <vector>

namespace zd::gl {

// Handle takes its deleter as a template argument, which must be a real function; libepoxy's gl
// names are function pointers filled in at run time, hence these wrappers.
void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void delete_renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void delete_program(GLuint id) { glDeleteProgram(id); }
void delete_shader(GLuint id) { glDeleteShader(id); }

Buffer make_buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
VertexArray make_vertex_array() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
Texture make_texture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}
Framebuffer make_framebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}
Renderbuffer make_renderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return Renderbuffer(id);
}

// Replaces the buffer's whole contents and leaves it bound to the target. For
// GL_ELEMENT_ARRAY_BUFFER that binding is also recorded in the current vertex array.
void upload(GLenum target, const Buffer& buffer, std::span<const std::byte> bytes, GLenum usage) {
  glBindBuffer(target, buffer.id());
  glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), usage);
}

namespace {
Shader compile(std::string_view name, GLenum kind, std::string_view source) {
  Shader s(glCreateShader(kind));
  const char* text = source.data();
  // A string_view need not end in a null character, so the length is passed along.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(s.id(), 1, &text, &length);
  glCompileShader(s.id());
  GLint ok = 0;
  glGetShaderiv(s.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint size = 0;
    glGetShaderiv(s.id(), GL_INFO_LOG_LENGTH, &size);
    // At least one zeroed character keeps the log a valid empty string when the driver offers
    // none.
    std::vector<char> log(static_cast<size_t>(std::max(size, 1)));
    glGetShaderInfoLog(s.id(), size, nullptr, log.data());
    throw GlError(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                  " shader does not compile: " + log.data());
  }
  return s;
}
}  // namespace

Program::Program(std::string_view name, std::string_view vertex, std::string_view fragment)
    : program_(glCreateProgram()) {
  const Shader vs = compile(name, GL_VERTEX_SHADER, vertex);
  const Shader fs = compile(name, GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program_.id(), vs.id());
  glAttachShader(program_.id(), fs.id());
  glLinkProgram(program_.id());
  // Detaching lets the shaders be freed as their handles go out of scope; the linked program keeps
  // its own code.
  glDetachShader(program_.id(), vs.id());
  glDetachShader(program_.id(), fs.id());
  GLint ok = 0;
  glGetProgramiv(program_.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint size = 0;
    glGetProgramiv(program_.id(), GL_INFO_LOG_LENGTH, &size);
    std::vector<char> log(static_cast<size_t>(std::max(size, 1)));
    glGetProgramInfoLog(program_.id(), size, nullptr, log.data());
    throw GlError(std::string(name) + " program does not link: " + log.data());
  }
}

// Reads and clears one recorded error, which may stem from any GL call since the last check. The
// number is decimal: GL_INVALID_OPERATION, 0x0502, prints as 1282.
void check(std::string_view where) {
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR) throw GlError(std::string(where) + ": GL error " + std::to_string(e));
}

}  // namespace zd::gl

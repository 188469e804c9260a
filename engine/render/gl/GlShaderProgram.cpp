/*
 * Composes, compiles and links a vertex and a fragment stage into one GL program, which the object
 * then owns. Construction runs in a fixed order: each stage is compiled on its own, both are
 * attached and linked, and the stage objects are dropped before the link result is checked. A
 * failure at any stage frees the GL objects made so far, then throws with the driver's log. The
 * remaining methods work on the finished program by its id.
 */
#include "engine/render/gl/GlShaderProgram.h"

#include "engine/render/gl/GlApi.h"

#include <utility>

#include "engine/core/Errors.h"

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null, so 1 means an empty log, just as 0 means
  // none.
  if (length <= 1) return "(the driver gave no details)";
  std::string log(static_cast<size_t>(length), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

GLuint CompileStage(const std::string& program, GLenum stage, const std::string& source) {
  const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  GLuint shader = glCreateShader(stage);
  if (shader == 0) throw InvalidOperationError("Could not create the " + std::string(stageName) + " shader of '" + program + "'");
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader object, so it has to be copied out before the delete.
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw InvalidOperationError("The " + std::string(stageName) + " shader of '" + program + "' failed to compile:\n" + log);
  }
  return shader;
}

}  // namespace

GlShaderProgram::GlShaderProgram(const ShaderSource& source, GlslDialect dialect)
    : GlShaderProgram(source.name, source.vertex, source.fragment, dialect) {}

GlShaderProgram::GlShaderProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody,
                                 GlslDialect dialect)
    : name_(std::move(name)) {
  GLuint vertex = CompileStage(name_, GL_VERTEX_SHADER, ShaderLibrary::Compose(dialect, vertexBody));
  GLuint fragment = 0;
  try {
    fragment = CompileStage(name_, GL_FRAGMENT_SHADER, ShaderLibrary::Compose(dialect, fragmentBody));
  } catch (...) {
    // Nothing owns the vertex shader yet, so it would leak if the fragment stage threw.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // A shader deleted while attached lives on until its program goes; detaching first lets both go
  // now. The linked program no longer needs them.
  glDetachShader(program_, vertex);
  glDetachShader(program_, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string log = InfoLog(program_, true);
    // The destructor does not run for an object whose constructor throws, so the program is freed
    // by hand, after its log is read.
    Release();
    throw InvalidOperationError("The shader program '" + name_ + "' failed to link:\n" + log);
  }
}

GlShaderProgram::~GlShaderProgram() { Release(); }

GlShaderProgram::GlShaderProgram(GlShaderProgram&& other) noexcept
    : name_(std::move(other.name_)), program_(std::exchange(other.program_, 0)) {}

GlShaderProgram& GlShaderProgram::operator=(GlShaderProgram&& other) noexcept {
  // Without this check a self-move would delete the program it is meant to keep.
  if (this != &other) {
    Release();
    name_ = std::move(other.name_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

void GlShaderProgram::Release() {
  if (program_ != 0) glDeleteProgram(program_);
  program_ = 0;
}

void GlShaderProgram::Use() const { glUseProgram(program_); }

int GlShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void GlShaderProgram::BindUniformBlock(const char* blockName, unsigned binding) const {
  GLuint index = glGetUniformBlockIndex(program_, blockName);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(program_, index, binding);
}

void GlShaderProgram::SetSampler(const char* name, int unit) const {
  int location = Uniform(name);
  // Returning here also leaves the current program unchanged; otherwise this one becomes current
  // and stays so, because glUniform1i writes to the program in use.
  if (location < 0) return;
  glUseProgram(program_);
  glUniform1i(location, unit);
}

}  // namespace Engine

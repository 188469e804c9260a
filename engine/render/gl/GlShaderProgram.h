#pragma once
// One linked GLSL program. Building it compiles both stages and links them; any failure throws
// InvalidOperationError naming the program, the stage and the driver's info log, so a broken
// shader stops the game with a message instead of drawing a black window. Needs a current GL
// context; move-only (it owns the GL object).
#include <string>
#include <string_view>

#include "engine/render/gl/ShaderLibrary.h"

namespace Engine {

class GlShaderProgram {
 public:
  GlShaderProgram() = default;
  GlShaderProgram(const ShaderSource& source, GlslDialect dialect);
  GlShaderProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody, GlslDialect dialect);
  ~GlShaderProgram();
  GlShaderProgram(GlShaderProgram&& other) noexcept;
  GlShaderProgram& operator=(GlShaderProgram&& other) noexcept;
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;

  unsigned Id() const { return program_; }
  const std::string& Name() const { return name_; }
  void Use() const;
  // -1 when the program has no such active uniform (setting it is then a harmless no-op).
  int Uniform(const char* name) const;
  // Points the named uniform block at a binding point; a program without the block ignores it.
  void BindUniformBlock(const char* blockName, unsigned binding) const;
  // Assigns texture units to sampler uniforms (done once: sampler units are program state).
  void SetSampler(const char* name, int unit) const;

 private:
  void Release();

  std::string name_;
  unsigned program_ = 0;
};

}  // namespace Engine

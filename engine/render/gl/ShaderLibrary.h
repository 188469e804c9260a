#pragma once
// The renderer's GLSL programs. Each body is written once, in the common ground of GLSL 3.30
// core (desktop) and GLSL ES 3.00 (phones): explicit attribute and output locations, std140
// uniform blocks, no implicit int-to-float conversions, no features beyond ES 3.0. The dialect
// only decides the header: "#version 330 core", or "#version 300 es" with default precisions.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class GlslDialect { Desktop330, Es300 };

// The binding point of the per-camera FrameData uniform block every world program reads.
inline constexpr unsigned FRAME_UNIFORM_BINDING = 0;

struct ShaderSource {
  std::string name;
  std::string vertex;    // body, without the version header
  std::string fragment;  // body, without the version header
};

class ShaderLibrary {
 public:
  // Lit meshes, drawn instanced: per-instance model matrix and material values.
  static const ShaderSource& Mesh();
  // Soft dark discs on the ground under shadow casters.
  static const ShaderSource& BlobShadow();
  // Camera-facing particle quads, drawn instanced.
  static const ShaderSource& Particle();
  // Coloured vertices: trail ribbons and debug lines.
  static const ShaderSource& Ribbon();
  // UI: plain rectangles, sprites and signed-distance-field text.
  static const ShaderSource& Ui();
  static std::vector<const ShaderSource*> All();

  // The full source of one stage: the dialect's header, then the body.
  static std::string Compose(GlslDialect dialect, std::string_view body);
};

}  // namespace Engine

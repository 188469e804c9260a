/*
 * Draws a world through OpenGL: RenderFrame clears the screen, gathers the UI items once, draws
 * the cameras in order and puts the overlay canvases on top. For each camera, DrawCamera binds the
 * target, fills the uniform block, has the collector fill collected_, and runs the passes from
 * opaque meshes to blended ones, which read their batches from it. The passes also share GL state
 * (depth writes, culling, blending), so their order matters and a pass that changes state for
 * itself puts it back. Meshes, render targets and atlas textures get their GL objects on first
 * use, and stats_ counts the work done.
 */
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlVertexLayout.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Mirrors the FrameData uniform block (std140: every member here is 16-byte aligned).
struct FrameUniforms {
  std::array<float, 16> viewProj;
  float cameraPos[4];
  float cameraForward[4];
  float cameraRight[4];
  float cameraUp[4];
  float lightDir[4];
  float lightColor[4];
  float ambient[4];
  float fogColor[4];
  float fogParams[4];
};
// A matrix of 64 bytes and nine vectors of 16: 64 + 9 * 16 = 208. The struct is uploaded as raw
// bytes, so a change of order or size here has to be matched in the shaders' block.
static_assert(sizeof(FrameUniforms) == 208);

// Purging what nobody holds any more (meshes, render targets) every couple of seconds is
// plenty: a frame's worth of leftovers is small.
constexpr uint64_t PURGE_INTERVAL_FRAMES = 240;


// The fourth component would otherwise be padding; SetFrameUniforms uses it for flags.
void Set4(float (&out)[4], const Vec3& v, float w) {
  out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = w;
}
void Set4(float (&out)[4], const Rgba& c) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; }

struct PixelBox {
  int x, y, width, height;
};

// Rounds the edges rather than the size, so rectangles that share an edge still meet. A 101 pixel
// wide screen split at 50.5 gives x 0 to 51 and 51 to 101, widths 51 and 50; rounding each width
// would give 51 twice and overlap by a pixel.
PixelBox Round(const ViewportRect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Reads the framebuffer currently bound for reading and drops its alpha. Rows come in GL's order,
// the bottom one first.
Picture ReadPixels(int width, int height) {
  Picture picture(width, height);
  if (picture.Empty()) return picture;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // No padding between rows, so the copy below can treat the buffer as one run of pixels.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // RGBA is the one read format every GL and GLES implementation must support.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint8_t>& rgb = picture.MutablePixels();
  // Four bytes in, three out: pixel 2 is read from byte 8 and written to byte 6.
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return picture;
}

}  // namespace

// A GL context must be current. The font library is built in the initialiser list, so a missing
// default font throws before any shader is compiled.
GlRenderer::GlRenderer(const GlRendererSettings& settings)
    : dialect_(settings.dialect),
      fonts_(settings.fontFile),
      frameUniforms_(GL_UNIFORM_BUFFER),
      instanceBuffer_(GL_ARRAY_BUFFER),
      blobBuffer_(GL_ARRAY_BUFFER),
      particleBuffer_(GL_ARRAY_BUFFER),
      ribbonVertices_(GL_ARRAY_BUFFER),
      ribbonIndices_(GL_ELEMENT_ARRAY_BUFFER),
      lineVertices_(GL_ARRAY_BUFFER),
      uiVertices_(GL_ARRAY_BUFFER),
      uiIndices_(GL_ELEMENT_ARRAY_BUFFER),
      uiBatcher_(fonts_) {
  bool es = GlApi::IsEs();
  int version = GlApi::Version();
  // The two families number their versions differently: desktop 3.2 gives 32 and is refused, while
  // ES 3.0 gives 30 and is accepted.
  if ((!es && version < 33) || (es && version < 30))
    throw NotSupportedError("The renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context offers " +
                            std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))));

  meshProgram_ = GlShaderProgram(ShaderLibrary::Mesh(), dialect_);
  blobProgram_ = GlShaderProgram(ShaderLibrary::BlobShadow(), dialect_);
  particleProgram_ = GlShaderProgram(ShaderLibrary::Particle(), dialect_);
  ribbonProgram_ = GlShaderProgram(ShaderLibrary::Ribbon(), dialect_);
  uiProgram_ = GlShaderProgram(ShaderLibrary::Ui(), dialect_);

  // The UI program is left out because it takes its own projection as a plain uniform, set in
  // DrawUi.
  for (GlShaderProgram* p : {&meshProgram_, &blobProgram_, &particleProgram_, &ribbonProgram_})
    p->BindUniformBlock("FrameData", FRAME_UNIFORM_BINDING);
  // These are texture unit numbers and must agree with the glActiveTexture calls in the passes:
  // the UI reads its atlas from unit 0 and its sprite from unit 1.
  meshProgram_.SetSampler("uMainTex", 0);
  particleProgram_.SetSampler("uMainTex", 0);
  ribbonProgram_.SetSampler("uMainTex", 0);
  uiProgram_.SetSampler("uAtlas", 0);
  uiProgram_.SetSampler("uSprite", 1);
  // Locations stay fixed once a program is linked, so they are looked up here and not in the
  // passes.
  uniforms_.meshUnlit = meshProgram_.Uniform("uUnlit");
  uniforms_.meshAdditive = meshProgram_.Uniform("uAdditive");
  uniforms_.blobColor = blobProgram_.Uniform("uShadowColor");
  uniforms_.particleTint = particleProgram_.Uniform("uTint");
  uniforms_.particleSoftDisc = particleProgram_.Uniform("uSoftDisc");
  uniforms_.particleAdditive = particleProgram_.Uniform("uAdditive");
  uniforms_.ribbonUseFog = ribbonProgram_.Uniform("uUseFog");
  uniforms_.ribbonAdditive = ribbonProgram_.Uniform("uAdditive");
  uniforms_.uiProjection = uiProgram_.Uniform("uProjection");

  CreateGeometry();
  glUseProgram(0);
}

// Frees the objects this class generated itself, while the context is still current; the mesh
// cache frees its own in its destructor, which runs after this body.
GlRenderer::~GlRenderer() {
  for (auto& [id, target] : targets_) FreeTarget(target);
  for (auto& [atlas, texture] : atlasTextures_) glDeleteTextures(1, &texture);
  for (unsigned* array : {&blobArray_, &particleArray_, &ribbonArray_, &lineArray_, &uiArray_})
    if (*array != 0) glDeleteVertexArrays(1, array);
  if (quadBuffer_ != 0) glDeleteBuffers(1, &quadBuffer_);
}

// The fixed vertex arrays: a unit quad expanded per instance (blobs, particles), and the
// layouts of the streamed ribbon, line and UI vertices.
void GlRenderer::CreateGeometry() {
  // Two triangles, six corners from -1 to 1, which is where the count of 6 in the blob and
  // particle draws comes from. Both passes run with face culling off, so the winding does not
  // matter.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

  // Leaves the new array bound for the caller to add instance attributes. glVertexAttribPointer
  // remembers the buffer bound at the time of the call, so location 0 stays on the quad after the
  // caller binds its instance buffer.
  auto quadArray = [&](unsigned& array) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  };

  quadArray(blobArray_);
  blobBuffer_.Bind();
  // The trailing 1 is the divisor: the attribute advances once per instance, so the six corners of
  // a disc share one BlobInstance.
  EnableAttribute(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobInstance), offsetof(BlobInstance, center), 1);
  EnableAttribute(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobInstance), offsetof(BlobInstance, strength), 1);

  quadArray(particleArray_);
  particleBuffer_.Bind();
  EnableAttribute(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), offsetof(ParticleInstance, center), 1);
  // Normalised bytes: 255 reaches the shader as 1.0.
  EnableAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance), offsetof(ParticleInstance, color), 1);

  // Ribbons and debug lines share this vertex layout because both are drawn with the ribbon
  // program. The index buffer is bound while the array is, which records it there; lines are drawn
  // without indices and pass null.
  auto colorArray = [&](unsigned& array, GlStreamBuffer& vertices, GlStreamBuffer* indices) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    vertices.Bind();
    EnableAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), offsetof(ColorVertex, position));
    EnableAttribute(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex), offsetof(ColorVertex, color));
    EnableAttribute(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), offsetof(ColorVertex, uv));
    if (indices != nullptr) indices->Bind();
  };
  colorArray(ribbonArray_, ribbonVertices_, &ribbonIndices_);
  colorArray(lineArray_, lineVertices_, nullptr);

  glGenVertexArrays(1, &uiArray_);
  glBindVertexArray(uiArray_);
  uiVertices_.Bind();
  EnableAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex), offsetof(UiGpuVertex, position));
  EnableAttribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex), offsetof(UiGpuVertex, uv));
  EnableAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiGpuVertex), offsetof(UiGpuVertex, color));
  EnableAttribute(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiGpuVertex), offsetof(UiGpuVertex, mode));
  uiIndices_.Bind();
  // Without this, the next index buffer bound would replace the one recorded in uiArray_.
  glBindVertexArray(0);
}

// --- frame -------------------------------------------------------------------------------------

void GlRenderer::RenderFrame(const RenderSystem& scene) {
  stats_ = {};
  inFrame_ = true;
  // Runs on each 240th frame, before any drawing, so no entry is freed while a pass is using it.
  if (++frameCount_ % PURGE_INTERVAL_FRAMES == 0) PurgeUnused();

  // Gathered once and read by each camera's world canvas pass and by the overlay.
  uiItems_.clear();
  if (const UiSystem* ui = UiSystem::Of(&scene.GetWorld())) ui->CollectDrawItems(uiItems_);

  // The screen starts black, so a camera that clears only depth (or a frame with no camera)
  // never shows what the last frame left in the back buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  // glClear obeys the scissor rectangle and the depth mask, so both are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Debug lines go with the main camera only, and only when it draws to the screen, so they do not
  // show up in render targets.
  const Camera* main = scene.MainCamera();
  for (const Camera* camera : scene.CamerasInDrawOrder())
    DrawCamera(scene, *camera, camera == main && camera->targetTexture == nullptr);
  DrawOverlay();
  uiBatcher_.EndFrame();

  glBindVertexArray(0);
  glUseProgram(0);
  inFrame_ = false;
  // lastStats_ takes the counts of the finished frame, while stats_ goes on counting captures made
  // before the next frame zeroes it.
  lastStats_ = stats_;
}

void GlRenderer::RenderCamera(const RenderSystem& scene, const Camera& camera) {
  // Outside a frame (a capture from game code) the world canvases are gathered afresh.
  if (!inFrame_) {
    uiItems_.clear();
    if (const UiSystem* ui = UiSystem::Of(&scene.GetWorld())) ui->CollectDrawItems(uiItems_);
  }
  // A capture leaves out the debug lines and the overlay canvases.
  DrawCamera(scene, camera, false);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::DrawCamera(const RenderSystem& scene, const Camera& camera, bool withDebugLines) {
  ++stats_.cameras;
  // TargetFor creates the framebuffer on first use and may throw when the driver refuses it.
  if (camera.targetTexture != nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFor(camera.targetTexture).framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  PixelBox box = Round(camera.PixelRect());
  // An empty rectangle still counts as a camera in the stats, but leaves before any state is
  // changed that the end of this method would have to restore.
  if (box.width == 0 || box.height == 0) return;
  glViewport(box.x, box.y, box.width, box.height);

  // Needed by the depth clear below and by the opaque pass, which both write depth.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags != CameraClearFlags::Nothing) {
    // Only the camera's own rectangle: cameras drawing side by side must not wipe each other.
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
      const Rgba& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Keeps the colours already there, so this camera draws on top of what earlier ones left.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
  }

  SetFrameUniforms(scene, camera);
  // Overwrites collected_, which the passes below read; nothing in it may be kept for the next
  // camera.
  collector_.Collect(scene, camera, collected_);
  stats_.culled += collected_.culled;

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a surface at exactly the depth already stored draw over the earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see the winding note in Mesh.h

  // One upload serves the opaque and the blended batches alike; each batch finds its part through
  // firstInstance.
  instanceBuffer_.Upload(collected_.instances.data(), collected_.instances.size() * sizeof(MeshInstance));
  stats_.meshInstances += static_cast<int>(collected_.instances.size());
  SetBlend(BlendMode::Opaque);
  DrawMeshBatches(collected_.opaque, false);

  glDisable(GL_CULL_FACE);
  // From here on things are tested against the opaque depth but do not write their own, so walls
  // hide them while they do not cut holes in one another.
  glDepthMask(GL_FALSE);
  DrawBlobShadows();
  // Blended meshes are solid shapes and keep their back faces hidden; discs, ribbons, particles
  // and canvases are flat and are drawn from both sides.
  glEnable(GL_CULL_FACE);
  DrawMeshBatches(collected_.blended, true);
  glDisable(GL_CULL_FACE);
  DrawRibbons();
  DrawParticles();
  DrawWorldCanvases(camera);
  if (withDebugLines) DrawDebugLines(scene);

  // Back to the state the next camera or frame starts from; a depth mask left off would make its
  // depth clear do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::SetFrameUniforms(const RenderSystem& scene, const Camera& camera) {
  const SceneNode* eye = camera.Node();
  // Starts at zero, so without a main light the light's direction and colour are zero and
  // lightDir's fourth component is 0 instead of 1.
  FrameUniforms u{};
  u.viewProj = camera.ViewProjectionMatrix().m;
  Set4(u.cameraPos, eye->Position(), 1.0f);
  // The fourth component is 1 for an orthographic camera and 0 for a perspective one.
  Set4(u.cameraForward, eye->Forward(), camera.orthographic ? 1.0f : 0.0f);
  Set4(u.cameraRight, eye->Right(), 0.0f);
  Set4(u.cameraUp, eye->Up(), 0.0f);
  if (const DirectionalLight* light = scene.MainLight()) {
    Set4(u.lightDir, light->Direction(), 1.0f);
    Set4(u.lightColor, light->color * light->intensity);
  }
  Set4(u.ambient, scene.AmbientColor());
  const FogSettings& fog = scene.Fog();
  Set4(u.fogColor, fog.color);
  u.fogParams[0] = fog.start;
  u.fogParams[1] = fog.end;
  // The on/off switch travels as a float beside the start and end distances; the fourth slot stays
  // 0.
  u.fogParams[2] = fog.enabled ? 1.0f : 0.0f;
  frameUniforms_.Upload(&u, sizeof(u));
  // The same binding point the constructor gave the programs' FrameData block, so one upload
  // reaches all four of them.
  glBindBufferBase(GL_UNIFORM_BUFFER, FRAME_UNIFORM_BINDING, frameUniforms_.Id());
}

// --- passes ------------------------------------------------------------------------------------

void GlRenderer::SetBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  // Colours differ in the target's share: additive keeps it whole, transparent scales it by one
  // minus the source alpha. For alpha, a half transparent pixel over an opaque one gives 0.5 + 1 *
  // 0.5 = 1, and additive leaves the stored alpha alone.
  glEnable(GL_BLEND);
  // Destination alpha is kept meaningful (coverage), so a picture read back stays opaque.
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The offset is counted in indices, not bytes: a batch starting at index 6 begins 24 bytes into
// the buffer. Empty draws are skipped and not counted.
void GlRenderer::Draw(unsigned mode, int count, bool indexed, int instances, size_t indexOffset) {
  if (count <= 0 || instances <= 0) return;
  if (indexed && instances > 1)
    glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, BufferOffset(indexOffset * sizeof(uint32_t)), instances);
  else if (indexed)
    glDrawElements(mode, count, GL_UNSIGNED_INT, BufferOffset(indexOffset * sizeof(uint32_t)));
  else if (instances > 1)
    glDrawArraysInstanced(mode, 0, count, instances);
  else
    glDrawArrays(mode, 0, count);
  ++stats_.drawCalls;
}

void GlRenderer::DrawMeshBatches(const std::vector<MeshBatch>& batches, bool blended) {
  if (batches.empty()) return;
  meshProgram_.Use();
  glActiveTexture(GL_TEXTURE0);
  for (const MeshBatch& batch : batches) {
    const Material& material = *batch.material;
    // Opaque batches rely on the caller having switched blending off already.
    if (blended) SetBlend(material.blendMode);
    glUniform1f(uniforms_.meshUnlit, material.unlit ? 1.0f : 0.0f);
    glUniform1f(uniforms_.meshAdditive, material.blendMode == BlendMode::Additive ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(material.mainTexture));
    // Has to come before the binds below: an upload inside Get binds the mesh's own buffers and
    // leaves no vertex array bound.
    const GlMesh& mesh = meshes_.Get(batch.mesh);
    glBindVertexArray(mesh.vertexArray);
    // The instance pointers are stored in the bound vertex array and refer to the buffer bound
    // here, so both binds must precede BindInstances. Moving the pointers to the batch's first
    // instance does the work of a base instance argument, which OpenGL 3.3 and ES 3.0 draws lack.
    instanceBuffer_.Bind();
    GlMeshCache::BindInstances(batch.firstInstance * sizeof(MeshInstance));
    // Always the instanced call: the per-instance attributes need a divisor to be read.
    if (mesh.indexCount > 0) {
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
      ++stats_.drawCalls;
    }
  }
}

void GlRenderer::DrawBlobShadows() {
  const auto& blobs = collected_.blobs;
  if (blobs.empty()) return;
  stats_.blobShadows += static_cast<int>(blobs.size());
  // All discs go out in one instanced draw, since they share one colour and differ only in centre
  // and strength.
  blobBuffer_.Upload(blobs.data(), blobs.size() * sizeof(BlobInstance));
  blobProgram_.Use();
  const Rgba& c = collector_.shadows.color;
  glUniform4f(uniforms_.blobColor, c.r, c.g, c.b, c.a);
  SetBlend(BlendMode::Transparent);
  // Pulled towards the camera in depth, so discs on the ground never fight with it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(blobArray_);
  Draw(GL_TRIANGLES, 6, false, static_cast<int>(blobs.size()));
  // Switched off again, or the blended meshes that follow would be pulled forward too.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawRibbons() {
  if (collected_.ribbonBatches.empty()) return;
  stats_.ribbonVertices += static_cast<int>(collected_.ribbonVertices.size());
  // Bound before the uploads, so an index buffer bound along the way is recorded in this array and
  // not in that of the last mesh drawn.
  glBindVertexArray(ribbonArray_);
  ribbonVertices_.Upload(collected_.ribbonVertices.data(), collected_.ribbonVertices.size() * sizeof(ColorVertex));
  ribbonIndices_.Upload(collected_.ribbonIndices.data(), collected_.ribbonIndices.size() * sizeof(uint32_t));
  ribbonProgram_.Use();
  // Debug lines use this program with fog off, so the value has to be set in both places.
  glUniform1f(uniforms_.ribbonUseFog, 1.0f);
  glActiveTexture(GL_TEXTURE0);
  for (const RibbonBatch& batch : collected_.ribbonBatches) {
    const Material& material = *batch.material;
    // Trails always blend: their colours fade out along the ribbon.
    SetBlend(material.blendMode == BlendMode::Additive ? BlendMode::Additive : BlendMode::Transparent);
    glUniform1f(uniforms_.ribbonAdditive, material.blendMode == BlendMode::Additive ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(material.mainTexture));
    // The batches share one vertex and one index buffer and differ only in the range of indices
    // they draw.
    Draw(GL_TRIANGLES, batch.indexCount, true, 1, batch.firstIndex);
  }
}

void GlRenderer::DrawParticles() {
  if (collected_.particleBatches.empty()) return;
  stats_.particles += static_cast<int>(collected_.particles.size());
  particleBuffer_.Upload(collected_.particles.data(), collected_.particles.size() * sizeof(ParticleInstance));
  particleProgram_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(particleArray_);
  // glVertexAttribPointer in the loop takes its buffer from this binding.
  particleBuffer_.Bind();
  for (const ParticleBatch& batch : collected_.particleBatches) {
    // The material may be null: such particles are white, transparent and drawn as soft discs.
    const Material* material = batch.material;
    BlendMode blend = material != nullptr && material->blendMode == BlendMode::Additive ? BlendMode::Additive
                                                                                           : BlendMode::Transparent;
    SetBlend(blend);
    Rgba tint = material != nullptr ? material->color : Rgba::White();
    bool textured = material != nullptr && !material->mainTexture.empty();
    glUniform4f(uniforms_.particleTint, tint.r, tint.g, tint.b, tint.a);
    // Without a texture the shader shapes the particle itself, and the white texture bound below
    // leaves its colour unchanged.
    glUniform1f(uniforms_.particleSoftDisc, textured ? 0.0f : 1.0f);
    glUniform1f(uniforms_.particleAdditive, blend == BlendMode::Additive ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, textured ? textures_.Get(material->mainTexture) : textures_.White());
    // The two instance attributes are moved to the batch's first particle; location 0, the quad's
    // corners, keeps the pointer set in CreateGeometry.
    size_t offset = batch.firstInstance * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), BufferOffset(offset + offsetof(ParticleInstance, center)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance), BufferOffset(offset + offsetof(ParticleInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, batch.instanceCount);
    ++stats_.drawCalls;
  }
}

void GlRenderer::DrawWorldCanvases(const Camera& camera) {
  // The items of the world canvases this camera sees, canvas by canvas; canvases of one sort
  // order are drawn farthest first, so nearer health bars cover farther ones.
  std::vector<WorldCanvasDraw>& groups = worldCanvasDraws_;
  groups.clear();
  const Vec3 eye = camera.Node()->Position(), forward = camera.Node()->Forward();
  // Cuts the list into runs of one canvas: items of canvases A, A, B become a group at 0 with 2
  // items and one at 2 with 1. The list must keep a canvas's items together, or it would be split
  // into several groups.
  for (size_t i = 0; i < uiItems_.size();) {
    const Canvas* canvas = uiItems_[i].canvas;
    size_t j = i;
    while (j < uiItems_.size() && uiItems_[j].canvas == canvas) ++j;
    // Overlay canvases wait for DrawOverlay, and the rest are drawn only when their node's layer
    // is in the camera's mask. The depth stored is the distance along the view direction, not the
    // straight-line distance.
    if (canvas != nullptr && !canvas->IsOverlay() && camera.cullingMask.Contains(canvas->Node()->Layer()))
      groups.push_back({i, j - i, canvas->SortOrder(), Vec3::Dot(canvas->Node()->Position() - eye, forward)});
    i = j;
  }
  if (groups.empty()) return;
  // Equal groups keep their list order (the first item tells), as a stable sort would, without
  // its buffer.
  std::sort(groups.begin(), groups.end(), [](const WorldCanvasDraw& a, const WorldCanvasDraw& b) {
    // Lower orders go first and so end up underneath. Canvases of order 0 at depths 5 and 9 and
    // one of order 1 at depth 20 are drawn as 9, 5, 20.
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.depth > b.depth) return true;
    if (b.depth > a.depth) return false;
    return a.first < b.first;
  });
  // The batcher is shared with the overlay and with other cameras, so it is emptied before use.
  uiBatcher_.Clear();
  for (const WorldCanvasDraw& g : groups)
    for (size_t k = g.first; k < g.first + g.count; ++k) uiBatcher_.Add(uiItems_[k]);

  SetBlend(BlendMode::Transparent);
  DrawUi(camera.ViewProjectionMatrix());
}

void GlRenderer::DrawDebugLines(const RenderSystem& scene) {
  const auto* collector = scene.GetWorld().GetSystem<DebugLineCollector>();
  if (collector == nullptr || collector->Lines().empty()) return;
  lineScratch_.clear();
  for (const DebugLine& line : collector->Lines()) {
    // Lines marked as editor lines are left out unless the collector is set to show them.
    if (line.editor && !collector->ShowEditorLines()) continue;
    Color8 c = Color8::From(line.color);
    // The texture coordinate can stay zero because the white texture is the same everywhere.
    lineScratch_.push_back({line.from, c, {}});
    lineScratch_.push_back({line.to, c, {}});
  }
  if (lineScratch_.empty()) return;
  // Two vertices make one line.
  stats_.debugLines += static_cast<int>(lineScratch_.size() / 2);
  glBindVertexArray(lineArray_);
  lineVertices_.Upload(lineScratch_.data(), lineScratch_.size() * sizeof(ColorVertex));
  ribbonProgram_.Use();
  glUniform1f(uniforms_.ribbonUseFog, 0.0f);
  glUniform1f(uniforms_.ribbonAdditive, 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.White());
  // Lines show through whatever stands in front of them; the test is switched on again after the
  // draw, as the camera pass had it.
  glDisable(GL_DEPTH_TEST);
  SetBlend(BlendMode::Transparent);
  Draw(GL_LINES, static_cast<int>(lineScratch_.size()), false);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawOverlay() {
  uiBatcher_.Clear();
  for (const UiDrawItem& item : uiItems_)
    if (item.canvas != nullptr && item.canvas->IsOverlay()) uiBatcher_.Add(item);
  // With nothing to draw, the GL state is left as it is.
  if (uiBatcher_.Batches().empty()) return;

  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // The last camera may have left a render target bound or a smaller viewport set.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  SetBlend(BlendMode::Transparent);
  // Canvas space is screen pixels from the lower-left corner; depth only needs to cover what a
  // tween or a rotation may push an element to.
  DrawUi(Mat4::Orthographic(0.0f, w, 0.0f, h, -10000.0f, 10000.0f));
  // Depth writes are restored so that later clears reach the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawUi(const Mat4& projection) {
  const auto& batches = uiBatcher_.Batches();
  if (batches.empty()) return;
  // Comes after the batches are built, so a glyph added to an atlas while batching is in its
  // texture before the draw.
  UploadFontAtlases();
  stats_.uiVertices += static_cast<int>(uiBatcher_.Vertices().size());
  glBindVertexArray(uiArray_);
  uiVertices_.Upload(uiBatcher_.Vertices().data(), uiBatcher_.Vertices().size() * sizeof(UiGpuVertex));
  uiIndices_.Upload(uiBatcher_.Indices().data(), uiBatcher_.Indices().size() * sizeof(uint32_t));
  uiProgram_.Use();
  glUniformMatrix4fv(uniforms_.uiProjection, 1, GL_FALSE, projection.m.data());
  for (const UiBatch& batch : batches) {
    glActiveTexture(GL_TEXTURE0);
    // A batch without a font, or whose atlas has no texture, samples white instead.
    auto atlas = batch.font != nullptr ? atlasTextures_.find(batch.font) : atlasTextures_.end();
    glBindTexture(GL_TEXTURE_2D, atlas != atlasTextures_.end() ? atlas->second : textures_.White());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.sprite));
    Draw(GL_TRIANGLES, batch.indexCount, true, 1, batch.firstIndex);
  }
  // Code that binds a texture without choosing a unit, as TargetFor does, then works on unit 0 and
  // not on the sprite's.
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::UploadFontAtlases() {
  fonts_.ForEach([&](FontAtlas& atlas) {
    // Keyed by the atlas's address, which stays valid because the font library holds on to what it
    // has loaded. The 0 is a placeholder until the texture is generated just below.
    auto [it, added] = atlasTextures_.try_emplace(&atlas, 0u);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (added) {
      glGenTextures(1, &it->second);
      glBindTexture(GL_TEXTURE_2D, it->second);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::SIZE, FontAtlas::SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.Pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      int first = 0, rows = 0;
      atlas.TakeDirtyRows(first, rows);  // all of it went up just now
      return;
    }
    int first = 0, rows = 0;
    // Also clears the atlas's record of changed rows, so the rows it reports must be uploaded now.
    if (!atlas.TakeDirtyRows(first, rows)) return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    // Whole rows only: with first at 100 the data starts at byte 100 * 1024 = 102400.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::SIZE, rows, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.Pixels().data() + static_cast<size_t>(first) * FontAtlas::SIZE);
  });
}

// --- render targets ---------------------------------------------------------------------------

GlRenderer::Target& GlRenderer::TargetFor(const std::shared_ptr<RenderTarget>& texture) {
  // A new entry starts with framebuffer 0, which marks it as not built yet.
  Target& target = targets_[texture->Id()];
  if (target.framebuffer != 0) return target;
  target.owner = texture;
  glGenTextures(1, &target.color);
  glBindTexture(GL_TEXTURE_2D, target.color);
  // A null pointer reserves the storage without filling it; the clear at the end gives it its
  // first contents.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps, and this texture has only its base level, so
  // sampling it would not work without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  // With 0 depth bits there is no depth buffer, so depth testing has no effect in that target. 16
  // is taken as asked and any other positive number becomes 24.
  if (texture->DepthBits() > 0) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, texture->DepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                          texture->Width(), texture->Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The half-built entry is removed before throwing, or the next call would find its framebuffer
    // set and return it. The reference is dead after the erase, so the message reads from the
    // texture.
    FreeTarget(target);
    targets_.erase(texture->Id());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    throw NotSupportedError("The GL driver cannot draw into a " + std::to_string(texture->Width()) + " x " +
                            std::to_string(texture->Height()) + " render target (framebuffer status " +
                            std::to_string(status) + ")");
  }
  // A fresh target reads as black until a camera draws into it.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return target;
}

// Skips names that are 0, so it also handles a target without depth, and resets the entry
// afterwards.
void GlRenderer::FreeTarget(Target& target) {
  if (target.framebuffer != 0) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.color != 0) glDeleteTextures(1, &target.color);
  if (target.depth != 0) glDeleteRenderbuffers(1, &target.depth);
  target = {};
}

void GlRenderer::PurgeUnused() {
  meshes_.Purge();
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      FreeTarget(it->second);
      // erase returns the next entry; the erased iterator could not be advanced.
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

// Frees the GL side at once instead of waiting for a purge. If a camera draws into the texture
// again, TargetFor builds a new one.
void GlRenderer::ReleaseTexture(const RenderTarget& texture) {
  auto it = targets_.find(texture.Id());
  if (it == targets_.end()) return;
  FreeTarget(it->second);
  targets_.erase(it);
}

Picture GlRenderer::ReadScreen() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The back buffer holds the frame just drawn, so this has to be read before the buffers are
  // swapped.
  glReadBuffer(GL_BACK);
  Picture picture = ReadPixels(Screen::Width(), Screen::Height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return picture;
}

Picture GlRenderer::ReadTexture(const RenderTarget& texture) const {
  auto it = targets_.find(texture.Id());
  // A texture no camera has drawn into has no entry here and gives a fresh picture of its size.
  if (it == targets_.end() || it->second.owner.expired()) return Picture(texture.Width(), texture.Height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  Picture picture = ReadPixels(texture.Width(), texture.Height());
  // Back to the default framebuffer, so a later read does not pick up this texture by accident.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return picture;
}

}  // namespace Engine

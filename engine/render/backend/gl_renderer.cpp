/*
 * Draws a DrawList with OpenGL 3.3 as instanced meshes, a sky gradient, blobs and a UI pass.
 * Between begin() and end(), draw() uploads new meshes, renders the views that go to textures,
 * then the main camera, either straight to the window or through an off-screen scene texture, and
 * puts the UI on top. The views share one batcher and one instance buffer, so each view is built,
 * uploaded and drawn before the next. Texture ids are one-based positions in a vector that also
 * holds render target colours. The GL context must be current from init() to the destructor.
 */
#include "engine/render/backend/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "engine/log/log.h"

#include "engine/render/backend/gl_program.h"
#include "engine/render/backend/gl_shaders.h"
#include "engine/render/backend/gl_ui_pass.h"
#include "engine/render/batcher.h"
#include "engine/render/mesh_library.h"

namespace engine {
namespace {

// GL copy of one library mesh. Its position in gpuMeshes_ equals the MeshId value, which is how
// drawMeshes() finds it.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// Handles start at 0, which GL delete calls ignore, so cleaning up after an init() that stopped
// half way passes over what was not made.
class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override;
  bool init();

  void setMeshes(const MeshLibrary* meshes) override;
  void begin(int width, int height) override;
  void draw(const DrawList& list) override;
  void end() override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
  TextureId loadTexture(std::string_view path) override;
  void setTextSprite(int index, TextureId texture, vec4 uv) override { ui_.setSprite(index, texture, uv); }
  vec2 measureText(std::string_view text, float pixelSize) override { return ui_.measure(text, pixelSize); }
  TextureId createRenderTarget(int width, int height) override;
  void releaseRenderTarget(TextureId target) override;
  bool software() const override { return software_; }

 private:
  void uploadNewMeshes();
  void fillMesh(GpuMesh& m, const MeshData& d);
  void drawSky(const DrawList& list);
  void uploadInstances();
  // One camera's 3D pass into whatever framebuffer is bound. flipY draws upside down
  // (render targets, so their textures read top row first like loaded ones). With sky
  // the gradient fills what the opaque meshes left uncovered.
  void drawView(const DrawList& list, const CameraParams& cam, bool flipY, bool sky = false);
  void drawMeshes(const DrawList& list, const CameraParams& cam, const mat4& viewProj, bool mirrored, bool transparent);
  void drawBlobs(const DrawList& list, const CameraParams& cam, const mat4& viewProj);
  void drawTargetViews(const DrawList& list);
  // Binds the framebuffer the main 3D view goes to: the screen, or off the screen (true)
  // the multisampled target and/or the scene texture at renderScale x the frame size.
  bool bindSceneTarget();
  // Remakes the multisampled target when its size or sample count changed; false when
  // the driver cannot make it.
  bool ensureMultisampleTarget(int width, int height, int samples);
  void releaseMultisampleTarget();
  void stretchSceneToScreen();
  bool makeFramebuffer(GLuint& fbo, GLuint& color, GLuint& depth, int width, int height, bool texture);
  void bindInstanceAttributes(std::size_t firstInstance);

  const MeshLibrary* meshes_ = nullptr;
  std::vector<GpuMesh> gpuMeshes_;
  // The GL name for a TextureId sits at value - 1. This class zeroes released slots instead of
  // erasing them, so ids already given out keep their meaning.
  std::vector<GLuint> textures_;
  Batcher batcher_;
  gl::UiPass ui_;

  GLuint skyProgram_ = 0, blobProgram_ = 0;
  GLuint meshPrograms_[2] = {};  // untextured, textured
  GLuint emptyVao_ = 0, blobVao_ = 0, instanceVbo_ = 0, blobVbo_ = 0;
  // Allocated sizes of the two streaming buffers, not the bytes in use; they only grow.
  std::size_t instanceBytes_ = 0, blobBytes_ = 0;
  int width_ = 1, height_ = 1;

  // Owns the framebuffer and the depth buffer. The colour texture belongs to textures_, where the
  // id in texture points.
  struct Target {
    TextureId texture;
    GLuint fbo = 0, depth = 0;
    int width = 0, height = 0;
  };
  std::vector<Target> targets_;
  // The 3D scene at renderScale x the frame size (when the scale is not 1).
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  // Both are 0 while there is no scene texture.
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool scaled_ = false;
  GLuint blitProgram_ = 0;
  // The 3D scene with multisampling, resolved into the scene texture after it is drawn.
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  // The last size and sample count asked for, kept even when the driver refused them.
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  bool multisampled_ = false;
  GLint maxSamples_ = 0;
  bool software_ = false;  // the context is a CPU rasteriser (Mesa's llvmpipe or softpipe)
  // The library revision the uploaded primitives were built from.
  std::uint32_t primitiveRevision_ = 0;

  // init() fills this with a brace list, so the order of the fields must match the order of the
  // names there.
  struct MeshUniforms {
    GLint viewProj, lightDir, lightColor, ambient, cameraPos, skyTop, skyBottom, fog, texture;
  } mu_[2]{};
  // GL ignores a uniform call on location -1, so a uniform the linker dropped needs no special
  // case.
  GLint skyTop_ = -1, skyBottom_ = -1;
  GLint blobViewProj_ = -1, blobGround_ = -1, blobCamera_ = -1, blobFog_ = -1;
};

GlRenderer::~GlRenderer() {
  ui_.shutdown();
  // The colour textures are not deleted here: they are in textures_ and go with it below, where GL
  // skips the zeroed slots.
  for (Target& t : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (blitProgram_) glDeleteProgram(blitProgram_);
  releaseMultisampleTarget();
  for (auto& m : gpuMeshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  const GLuint buffers[2] = {instanceVbo_, blobVbo_};
  glDeleteBuffers(2, buffers);
  const GLuint vaos[2] = {emptyVao_, blobVao_};
  glDeleteVertexArrays(2, vaos);
  for (GLuint p : {skyProgram_, meshPrograms_[0], meshPrograms_[1], blobProgram_})
    if (p) glDeleteProgram(p);
}

// On failure it returns without undoing what was made; createGlRenderer() then destroys the
// renderer, and the destructor frees it.
bool GlRenderer::init() {
  // epoxy gives ten times the major version plus the minor: a 3.2 context reports 32 and is turned
  // away, 4.1 reports 41 and passes.
  if (epoxy_gl_version() < 33) {
    Log::errorf("renderer: OpenGL 3.3 is required, the context offers {}.{}", epoxy_gl_version() / 10,
                  epoxy_gl_version() % 10);
    return false;
  }
  skyProgram_ = gl::buildProgram("sky", gl::kFullScreenVertex, gl::kSkyFragment);
  // One fragment body makes both mesh programs. The define goes between the version and the body
  // because GLSL wants the version directive first.
  const std::string meshSources[2] = {std::string(gl::kShaderVersion) + gl::kMeshFragmentBody,
                                      std::string(gl::kShaderVersion) + gl::kMeshTexturedDefine + gl::kMeshFragmentBody};
  meshPrograms_[0] = gl::buildProgram("mesh", gl::kMeshVertex, meshSources[0].c_str());
  meshPrograms_[1] = gl::buildProgram("textured mesh", gl::kMeshVertex, meshSources[1].c_str());
  blobProgram_ = gl::buildProgram("shadow", gl::kBlobVertex, gl::kBlobFragment);
  blitProgram_ = gl::buildProgram("stretch", gl::kFullScreenVertex, gl::kBlitFragment);
  // All the programs are built before this test, so every broken one has been logged by now. The
  // UI is started only when all of them linked.
  if (!skyProgram_ || !meshPrograms_[0] || !meshPrograms_[1] || !blobProgram_ || !blitProgram_ || !ui_.init())
    return false;
  // Uniform values stay with their program, so the sampler is pointed at texture unit 0 once, the
  // unit stretchSceneToScreen() binds to.
  glUseProgram(blitProgram_);
  glUniform1i(glGetUniformLocation(blitProgram_, "uScene"), 0);
  targets_.reserve(16);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string_view n(name);
    // A case-sensitive search in the driver's renderer name; without a name the flag stays false.
    software_ = n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("Software") != n.npos;
  }

  skyTop_ = glGetUniformLocation(skyProgram_, "uTop");
  skyBottom_ = glGetUniformLocation(skyProgram_, "uBottom");
  for (int i = 0; i < 2; ++i) {
    const auto u = [&](const char* n) { return glGetUniformLocation(meshPrograms_[i], n); };
    mu_[i] = {u("uViewProj"), u("uLightDir"),   u("uLightColor"), u("uAmbient"), u("uCameraPos"),
              u("uSkyTop"),   u("uSkyBottom"), u("uFog"),        u("uTexture")};
  }
  blobViewProj_ = glGetUniformLocation(blobProgram_, "uViewProj");
  blobGround_ = glGetUniformLocation(blobProgram_, "uGroundY");
  blobCamera_ = glGetUniformLocation(blobProgram_, "uCameraPos");
  blobFog_ = glGetUniformLocation(blobProgram_, "uFog");

  // The core profile needs a vertex array bound to draw at all. The full-screen triangles read no
  // attributes, so they share this empty one.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &blobVao_);
  glGenBuffers(1, &blobVbo_);
  glBindVertexArray(blobVao_);
  glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
  glEnableVertexAttribArray(0);
  // One vec4 per blob, advanced once per instance, so the four corners of a strip read the same
  // value. The vertex array remembers the buffer by name, so this stays valid when drawBlobs()
  // reallocates its storage.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BlobInstance), nullptr);
  glVertexAttribDivisor(0, 1);
  glBindVertexArray(0);
  textures_.reserve(64);
  gpuMeshes_.reserve(64);
  return true;
}

// Only the pointer is kept, so the library must outlive its use here. Meshes added to it later are
// picked up by draw(); null stops the uploads.
void GlRenderer::setMeshes(const MeshLibrary* meshes) {
  meshes_ = meshes;
  uploadNewMeshes();
}

// Replaces the contents of a mesh that already has its vertex array. The buffer names stay the
// same, so the attribute pointers set in uploadNewMeshes() still hold, even when the new data has
// another size.
void GlRenderer::fillMesh(GpuMesh& m, const MeshData& d) {
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(d.indices.size());
  glBindVertexArray(0);
}

// Brings the GL copies level with the library: first refills primitives that changed, then appends
// the meshes that have no copy yet.
void GlRenderer::uploadNewMeshes() {
  if (!meshes_) return;
  // The primitives were rebuilt at another detail: same ids, new vertices.
  if (meshes_->primitiveRevision() != primitiveRevision_) {
    primitiveRevision_ = meshes_->primitiveRevision();
    // Primitives hold the ids from 0 up to Count. Only those already uploaded are refilled; on the
    // first call there are none, and the loop below uploads them with their current vertices.
    const std::size_t primitives = std::min(gpuMeshes_.size(), static_cast<std::size_t>(Primitive::Count));
    for (std::size_t i = 0; i < primitives; ++i)
      fillMesh(gpuMeshes_[i], meshes_->data(MeshId{static_cast<std::uint16_t>(i)}));
  }
  // The next id is the current vector size, which keeps ids and positions equal: with 8 uploaded
  // and 10 in the library, ids 8 and 9 are added.
  while (gpuMeshes_.size() < meshes_->size()) {
    const MeshData& d = meshes_->data(MeshId{static_cast<std::uint16_t>(gpuMeshes_.size())});
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The index buffer binding is stored in the vertex array, so it must be made while m.vao is
    // bound. The array buffer binding is not; it is captured by each attribute pointer call
    // instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    // Per-instance attributes come from the shared instance buffer; pointers are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Locations 2 to 5 take the world matrix, 6 the colour, 7 the emission and 8 the uv transform,
    // as in bindInstanceAttributes(). The divisor of 1 advances them per instance rather than per
    // vertex.
    for (GLuint loc = 2; loc <= 8; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    gpuMeshes_.push_back(m);
  }
}

// GL 3.3 has no draw call with a base instance, so a batch is selected by moving the pointers:
// with first = 5, the draw's instance 0 reads from byte 5 * sizeof(InstanceData). The pointers are
// recorded in the bound vertex array, so the mesh's own must be bound before the call.
void GlRenderer::bindInstanceAttributes(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * sizeof(InstanceData);
  const auto ptr = [&](GLuint loc, std::size_t off) {
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + off));
  };
  // A matrix attribute takes one location per column: column 2 goes to location 4, 32 bytes into
  // world.
  for (GLuint c = 0; c < 4; ++c) ptr(2 + c, offsetof(InstanceData, world) + c * sizeof(vec4));
  ptr(6, offsetof(InstanceData, color));
  ptr(7, offsetof(InstanceData, emission));
  ptr(8, offsetof(InstanceData, uvTransform));
}

void GlRenderer::begin(int width, int height) {
  stats_ = {};
  // At least one pixel each way, so a minimised window does not lead to an empty viewport or scene
  // texture.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // glClear obeys both the scissor box and the depth mask, so what an earlier pass left set would
  // limit the clears below.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // True when the picture does not fill the window: a 1440 x 1080 frame at (240, 0) in a 1920 x
  // 1080 window leaves a bar of 240 pixels on each side. A window size of 0 counts as not set.
  const bool boxed = windowSize_.x > 0 && windowSize_.y > 0 &&
                     (frameOrigin_ != ivec2(0) || windowSize_ != ivec2(width_, height_));
  if (boxed) {
    // The bars: the whole window black, then the picture's own clear inside it.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(frameOrigin_.x, frameOrigin_.y, width_, height_);
  }
  glViewport(frameOrigin_.x, frameOrigin_.y, width_, height_);
  // The picture's colour is left to draw(): its sky covers every pixel the scene does not.
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawSky(const DrawList& list) {
  // At the far plane behind the opaque meshes: only the pixels none of them covered
  // pass the depth test, so the gradient is shaded once per visible sky pixel.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is 1.0, the same as the far plane, so GL_LESS would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  glUniform3fv(skyTop_, 1, glm::value_ptr(vec3(list.sky.top)));
  glUniform3fv(skyBottom_, 1, glm::value_ptr(vec3(list.sky.bottom)));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Writes the current batches' instances from the start of the shared buffer, over those of the
// view before. GL runs commands in order, so draws already issued still see their own data.
void GlRenderer::uploadInstances() {
  const auto& inst = batcher_.instances();
  if (inst.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = inst.size() * sizeof(InstanceData);
  if (bytes > instanceBytes_) {
    // Doubling keeps a slowly growing scene from reallocating each frame: at 1000 bytes, a need
    // for 1200 gives 2000, while a need for 5000 gives 5000.
    instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), inst.data());
}

// Draws either the opaque or the transparent batches of the last build; drawView() calls it once
// for each kind. With no batch of that kind it returns before touching any GL state.
void GlRenderer::drawMeshes(const DrawList& list, const CameraParams& cam, const mat4& viewProj, bool mirrored,
                            bool transparent) {
  const auto& batches = batcher_.batches();
  if (std::none_of(batches.begin(), batches.end(), [&](const Batch& b) { return b.transparent == transparent; })) return;

  // Normalising a zero vector would give NaN and spoil the lighting, so a missing direction
  // becomes straight down.
  const vec3 dir = glm::length(list.light.direction) > 1e-6f ? glm::normalize(list.light.direction) : vec3(0, -1, 0);
  // Both programs get the view's uniforms up front, so the batch loop can switch between them
  // without setting any.
  for (int i = 0; i < 2; ++i) {
    const MeshUniforms& u = mu_[i];
    glUseProgram(meshPrograms_[i]);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(vec3(list.light.color)));
    glUniform3fv(u.ambient, 1, glm::value_ptr(vec3(list.light.ambient)));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(cam.position));
    glUniform3fv(u.skyTop, 1, glm::value_ptr(vec3(list.sky.top)));
    glUniform3fv(u.skyBottom, 1, glm::value_ptr(vec3(list.sky.bottom)));
    glUniform2f(u.fog, list.sky.fogNear, list.sky.fogFar);
    glUniform1i(u.texture, 0);
  }
  // The loop above ended with program 1 in use, and bound must agree with that or the first
  // untextured batch would be drawn with the wrong program.
  int bound = 1;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // A view that mirrors the world (a left-handed camera) flips the winding on screen.
  glFrontFace(mirrored ? GL_CW : GL_CCW);
  if (transparent) {
    glEnable(GL_BLEND);
    // The colours mix by source alpha, while the factors zero and one leave the alpha of the
    // destination as it was. A render target thus keeps the alpha of its clear or its opaque
    // meshes under a transparent one.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Transparent meshes are tested against the depth but do not write it, so one cannot hide
    // another that is drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  for (const Batch& b : batches) {
    if (b.transparent != transparent) continue;
    const GpuMesh& m = gpuMeshes_[b.mesh.value];
    // Ids are one-based, so a value equal to the size is the last slot. An id past the end falls
    // back to the untextured program.
    const bool textured = b.texture.valid() && b.texture.value <= textures_.size();
    if (bound != (textured ? 1 : 0)) {
      bound = textured ? 1 : 0;
      glUseProgram(meshPrograms_[bound]);
    }
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textures_[b.texture.value - 1u]);
    }
    glBindVertexArray(m.vao);
    bindInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += b.count;
  }
  // Must be on again before the next glClear, which would otherwise leave the depth buffer
  // untouched.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws all the blobs of the current build in one instanced call, a four-vertex strip each. The
// buffer grows by the same rule as in uploadInstances().
void GlRenderer::drawBlobs(const DrawList& list, const CameraParams& cam, const mat4& viewProj) {
  const auto& blobs = batcher_.blobs();
  if (blobs.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
  const std::size_t bytes = blobs.size() * sizeof(BlobInstance);
  if (bytes > blobBytes_) {
    blobBytes_ = std::max(bytes, blobBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), blobs.data());
  glUseProgram(blobProgram_);
  glUniformMatrix4fv(blobViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1f(blobGround_, list.groundY);
  glUniform3fv(blobCamera_, 1, glm::value_ptr(cam.position));
  glUniform2f(blobFog_, list.sky.fogNear, list.sky.fogFar);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative offsets pull the blobs towards the viewer in depth, so they win against a surface in
  // the same plane instead of flickering with it.
  glPolygonOffset(-1.0f, -4.0f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(blobVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobs.size()));
  ++stats_.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// The caller binds the framebuffer, sets the viewport and clears the depth first. The batcher must
// be built before uploadInstances(), and the four draws depend on each other's depth and blending.
void GlRenderer::drawView(const DrawList& list, const CameraParams& cam, bool flipY, bool sky) {
  mat4 proj = cam.proj;
  // Applied after the projection, this turns clip position (x, y, z, w) into (x, -y, z, w),
  // leaving depth alone.
  if (flipY) proj = glm::scale(mat4(1.0f), vec3(1.0f, -1.0f, 1.0f)) * proj;
  const mat4 viewProj = proj * cam.view;
  // A view that mirrors the world (a left-handed camera) flips the winding on screen; so does flipY.
  const bool mirrored = (glm::determinant(mat3(cam.view)) < 0.0f) != flipY;
  // The count of uploaded meshes goes along because drawMeshes() indexes gpuMeshes_ with the
  // batch's mesh id.
  batcher_.build(list, gpuMeshes_.size(), cam.cullingMask, cam.position);
  // Opaque meshes (nearest first, so hidden pixels fail the depth test before they are
  // shaded), the sky behind them, the blobs (depth-tested against the meshes), then
  // transparent meshes.
  uploadInstances();
  drawMeshes(list, cam, viewProj, mirrored, false);
  if (sky) drawSky(list);
  drawBlobs(list, cam, viewProj);
  drawMeshes(list, cam, viewProj, mirrored, true);
}

// Runs before the main view so that its meshes can sample what was drawn here in the same frame. A
// view whose target was released is skipped, and the others start from their own clear colour,
// without a sky.
void GlRenderer::drawTargetViews(const DrawList& list) {
  for (const TargetView& v : list.targetViews) {
    const Target* t = nullptr;
    for (const Target& c : targets_)
      if (c.texture == v.target && c.fbo) t = &c;
    if (!t) continue;
    // A timed view starts with an idle GPU and ends when its pixels are written.
    if (v.timed) glFinish();
    const auto started = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->width, t->height);
    glDepthMask(GL_TRUE);
    glClearColor(v.clear.r, v.clear.g, v.clear.b, v.clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawView(list, v.camera, true);
    ++stats_.targetViews;
    if (v.timed) {
      glFinish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      Log::infof("render: timed target pass of {} x {} drawn in {:.1f} ms", t->width, t->height, ms);
    }
  }
}

// Chosen anew on each draw. If the scene texture cannot be made, both features are dropped and the
// window is used; if only the multisampled target fails, a scaled scene still goes to the texture.
bool GlRenderer::bindSceneTarget() {
  // A scale within a thousandth of 1 counts as unscaled.
  scaled_ = std::abs(renderScale_ - 1.0f) > 1e-3f;
  // Capped at the driver's limit; 0 turns multisampling off.
  const int samples = std::min<int>(multisample_, maxSamples_);
  multisampled_ = samples > 0;
  // For example, 1920 x 1080 at a scale of 0.75 gives 1440 x 810. The clamp keeps a tiny scale
  // from rounding down to 0.
  const int w = scaled_ ? std::clamp(static_cast<int>(std::lround(width_ * renderScale_)), 1, 8192) : width_;
  const int h = scaled_ ? std::clamp(static_cast<int>(std::lround(height_ * renderScale_)), 1, 8192) : height_;
  // Multisampling needs the scene texture even at a scale of 1, since draw() resolves the samples
  // into it.
  if (scaled_ || multisampled_) {
    if (w != sceneWidth_ || h != sceneHeight_ || !sceneFbo_) {
      // Only when the window or the scale changes.
      if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
      if (sceneColor_) glDeleteTextures(1, &sceneColor_);
      if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
      // Cleared before the new attempt, so a failure leaves no deleted names or old size behind.
      sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
      sceneWidth_ = sceneHeight_ = 0;
      if (makeFramebuffer(sceneFbo_, sceneColor_, sceneDepth_, w, h, true)) {
        sceneWidth_ = w;
        sceneHeight_ = h;
      }
    }
    if (!sceneFbo_) scaled_ = multisampled_ = false;
  }
  if (multisampled_ && !ensureMultisampleTarget(w, h, samples)) multisampled_ = false;
  // Anti-aliasing turned off: its samples (four colours and depths a pixel) are let go.
  if (!multisampled_ && msaaFbo_) releaseMultisampleTarget();
  const bool offscreen = scaled_ || multisampled_;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? msaaFbo_ : offscreen ? sceneFbo_ : 0);
  // The scene texture has no bars, so its viewport starts at the corner; the frame origin applies
  // only in the window.
  if (offscreen) glViewport(0, 0, sceneWidth_, sceneHeight_);
  else glViewport(frameOrigin_.x, frameOrigin_.y, width_, height_);
  return offscreen;
}

// Leaves framebuffer 0 bound when it makes a target, so the caller binds msaaFbo_ afterwards.
bool GlRenderer::ensureMultisampleTarget(int width, int height, int samples) {
  // The same request as last time: its answer stands (a refused one is not retried).
  if (msaaWidth_ == width && msaaHeight_ == height && msaaSamples_ == samples) return msaaFbo_ != 0;
  releaseMultisampleTarget();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  // The depth buffer needs the same sample count as the colour buffer, or the framebuffer is not
  // complete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Asked again only when the size or the count changes, so this is said once.
    Log::warnf("renderer: a {}x{} target with {} samples is not complete; drawing without anti-aliasing", width,
               height, samples);
    // The release resets the remembered request, so it is written back afterwards. With msaaFbo_
    // at 0, the same request then returns false at the top.
    releaseMultisampleTarget();
    msaaWidth_ = width;
    msaaHeight_ = height;
    msaaSamples_ = samples;
    return false;
  }
  msaaWidth_ = width;
  msaaHeight_ = height;
  msaaSamples_ = samples;
  return true;
}

// Also forgets the last request. bindSceneTarget() calls this only while msaaFbo_ exists, so a
// remembered refusal survives anti-aliasing being turned off.
void GlRenderer::releaseMultisampleTarget() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  msaaWidth_ = msaaHeight_ = msaaSamples_ = 0;
}

// Fills the frame's rectangle in the window with the scene texture. The viewport keeps the
// triangle off the bars, and the texture's linear filter does the scaling.
void GlRenderer::stretchSceneToScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(frameOrigin_.x, frameOrigin_.y, width_, height_);
  // With the test off the triangle cannot be rejected by depth, nor does it write any.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(blitProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void GlRenderer::draw(const DrawList& list) {
  // Comes before any view is built, so meshes added since the last frame are already drawable.
  uploadNewMeshes();
  drawTargetViews(list);
  // The target views leave their own framebuffer and viewport set; this replaces both.
  const bool offscreen = bindSceneTarget();
  glDepthMask(GL_TRUE);
  if (offscreen) glClear(GL_DEPTH_BUFFER_BIT);  // the window's depth was cleared in begin()
  drawView(list, list.camera, false, true);
  if (multisampled_) {
    // Resolve the samples into the scene texture (same size and format).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    // GL demands rectangles of equal size when it resolves samples, so the stretch to the window
    // has to be a separate step. Depth is not copied, as the stretch does not test it.
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (offscreen) stretchSceneToScreen();
  // Drawn after the stretch and at the frame's own size, so renderScale does not blur the text.
  ui_.draw(list, width_, height_, frameOrigin_, textures_, stats_);
}

// On success the three names belong to the caller; on failure they are deleted and set to 0.
// Either way framebuffer 0 is bound on return.
bool GlRenderer::makeFramebuffer(GLuint& fbo, GLuint& color, GLuint& depth, int width, int height, bool) {
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is only one mip level, and GL's default minifying filter expects a full chain, without
  // which the texture could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the linear filter from mixing in the opposite edge at the border.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!ok) {
    Log::warnf("renderer: a {}x{} off-screen target is not complete", width, height);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &color);
    fbo = depth = color = 0;
  }
  return ok;
}

// The colour texture gets an ordinary TextureId, so meshes can use the target like a loaded
// texture. Failure returns an empty id.
TextureId GlRenderer::createRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Log::warnf("renderer: refusing a {}x{} render target", width, height);
    return {};
  }
  // Ids are 16 bits wide; this stops at 65534, well before the cast below could wrap round to 0.
  if (textures_.size() >= 0xfffe) return {};
  Target t;
  GLuint color = 0;
  if (!makeFramebuffer(t.fbo, color, t.depth, width, height, true)) return {};
  textures_.push_back(color);
  // Taken after the push, so the size is the one-based id: the third texture gets id 3 and sits in
  // slot 2.
  t.texture = TextureId{static_cast<std::uint16_t>(textures_.size())};
  t.width = width;
  t.height = height;
  targets_.push_back(t);
  return t.texture;
}

// An id that is not a live render target, such as that of a loaded texture, is left alone.
void GlRenderer::releaseRenderTarget(TextureId target) {
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (!(targets_[i].texture == target)) continue;
    Target& t = targets_[i];
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
    if (target.value <= textures_.size()) {
      glDeleteTextures(1, &textures_[target.value - 1u]);
      textures_[target.value - 1u] = 0;  // the id stays taken; it samples nothing
    }
    // Comes last because t refers into the vector and is invalid after the erase.
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Hands the queued commands to the driver without waiting for them; swapping the window's buffers
// is left to the caller.
void GlRenderer::end() { glFlush(); }

// Reads the back buffer, whose contents are undefined after a swap, so call it after drawing and
// before swapping. The size is returned along with the pixels.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // The whole window, bars and all.
  const bool boxed = windowSize_.x > 0 && windowSize_.y > 0;
  width = boxed ? windowSize_.x : width_;
  height = boxed ? windowSize_.y : height_;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    Log::warnf("renderer: reading the frame back failed");
    return false;
  }
  // GL rows start at the bottom; flip so the first row is the top, and make it opaque.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps row y with its mirror row and stops half way: with 5 rows, 0 and 4 swap, 1 and 3 swap,
  // and 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + y * row;
    std::uint8_t* b = rgba.data() + (height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Expects width * height * 4 bytes without row padding. GL copies them during the call, so the
// caller may free them afterwards.
TextureId GlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || !rgba) {
    Log::warnf("renderer: refusing a {}x{} texture", width, height);
    return {};
  }
  if (textures_.size() >= 0xfffe) return {};
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter below reads the whole mip chain, so it has to be filled here.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets uv coordinates beyond 1 tile the texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.push_back(t);
  return TextureId{static_cast<std::uint16_t>(textures_.size())};
}

TextureId GlRenderer::loadTexture(std::string_view path) {
  // A string_view need not end in a null, which IMG_Load requires, hence the copy.
  const std::string p(path);
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) {
    Log::warnf("renderer: cannot load texture '{}': {}", p, IMG_GetError());
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes in memory
  SDL_FreeSurface(raw);
  if (!s) return {};
  // A surface's rows may be padded, with a pitch above w * 4. Copying them one by one drops the
  // padding, which createTexture() does not expect.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4, pixels.data() + y * s->w * 4);
  const TextureId id = createTexture(s->w, s->h, pixels.data());
  SDL_FreeSurface(s);
  return id;
}

}  // namespace

// A GL context must already be current. Returns null when init() fails, after freeing what it had
// made.
std::unique_ptr<Renderer> createGlRenderer() {
  auto r = std::make_unique<GlRenderer>();
  if (!r->init()) {
    Log::errorf("renderer: the OpenGL renderer could not start");
    return nullptr;
  }
  return r;
}

// Works with any Renderer, since it needs only readPixels(), and follows that call's timing. False
// means that no file was saved.
bool saveScreenshotPng(Renderer& renderer, const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!renderer.readPixels(rgba, w, h) || w <= 0 || h <= 0) {
    Log::warnf("screenshot: nothing to read for '{}'", path);
    return false;
  }
  // The surface borrows the pixels rather than copying them, so rgba must live until the surface
  // is freed; freeing it leaves the vector's memory alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    Log::warnf("screenshot: cannot wrap the pixels: {}", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::warnf("screenshot: cannot write '{}': {}", path, IMG_GetError());
  return ok;
}

}  // namespace engine

/*
 * Draws one frame of the 3D scene in a fixed order: gather camera, items and lights, render the
 * sun's depth map if the quality asks for one, drop what the camera can't see, then draw opaque
 * items, the world interface and transparent items. The picture goes straight into the window or
 * into an offscreen target that is copied over at the end. Uploaded meshes are kept by name, while
 * the target and shadow map are replaced when their sizes change. Each step relies on GL state set
 * by earlier ones, so they can't be reordered freely.
 */
#include "player/scene_renderer.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "player/frustum.hpp"
#include "player/interface_pass.hpp"
#include "player/meshes.hpp"
#include "player/scene_lights.hpp"
#include "player/scene_shaders.hpp"

namespace zd {

namespace {
void set_mat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.data()); }
// GL reads the nine floats column by column, so the upper-left 3x3 is copied out in that order:
// the three rows of column 0 come first.
void set_mat3(GLint loc, const Mat4& m) {
  const float n[9] = {m.at(0, 0), m.at(1, 0), m.at(2, 0), m.at(0, 1), m.at(1, 1),
                      m.at(2, 1), m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  glUniformMatrix3fv(loc, 1, GL_FALSE, n);
}
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
}  // namespace

// Builds one program per shadow mode, with the array index equal to the mode number that draw
// picks, and uploads the named meshes. A change of quality level or the first sight of such a mesh
// then doesn't have to wait for that work in the middle of a frame. A GL context must be current.
SceneRenderer::SceneRenderer()
    : programs_{gl::Program("scene", shaders::scene_vertex(0), shaders::scene_fragment(0)),
                gl::Program("scene with shadows", shaders::scene_vertex(1), shaders::scene_fragment(1)),
                gl::Program("scene with soft shadows", shaders::scene_vertex(2), shaders::scene_fragment(2))},
      depth_("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment) {
  for (auto name : mesh_names()) mesh(std::string(name));
}

// Finds the mesh by name or builds its GPU buffers on first use. A name without mesh data gives
// null, and that answer isn't cached, so make_mesh is asked again next time. Returned pointers
// stay valid as more meshes are added, because std::map doesn't move its nodes.
const SceneRenderer::GpuMesh* SceneRenderer::mesh(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return &it->second;
  const auto data = make_mesh(name);
  if (!data) return nullptr;
  GpuMesh m;
  m.vao = gl::make_vertex_array();
  m.vertices = gl::make_buffer();
  m.indices = gl::make_buffer();
  // The vertex array records the index buffer binding and the source buffer of each attribute, so
  // it has to be bound during the uploads and pointer calls below. Drawing then needs just this
  // one bind.
  glBindVertexArray(m.vao.id());
  gl::upload<MeshVertex>(GL_ARRAY_BUFFER, m.vertices, data->vertices);
  gl::upload<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, m.indices, data->indices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Unbinding keeps a later index buffer bind from replacing the one recorded in this vertex
  // array.
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(data->indices.size());
  return &meshes_.emplace(name, std::move(m)).first->second;
}

// Returns at once while size and sample count match the current target; otherwise the whole target
// is replaced. Colour and depth get the same sample count, which a complete framebuffer requires.
// A count of 0 gives plain single-sample storage.
void SceneRenderer::ensure_target(int width, int height, int samples) {
  if (target_.fbo && target_.width == width && target_.height == height && target_.samples == samples) return;
  target_ = Target{width, height, samples, gl::make_framebuffer(), gl::make_renderbuffer(), gl::make_renderbuffer()};
  glBindRenderbuffer(GL_RENDERBUFFER, target_.color.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, target_.depth.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target_.depth.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw gl::GlError("the driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                      " scene target with " + std::to_string(samples) + " samples");
}

void SceneRenderer::ensure_shadow_map(int size) {
  if (shadow_map_ && shadow_size_ == size) return;
  shadow_size_ = size;
  shadow_map_ = gl::make_texture();
  shadow_fbo_ = gl::make_framebuffer();
  glBindTexture(GL_TEXTURE_2D, shadow_map_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shaders read this map through sampler2DShadow, which needs compare mode. A look-up gives 1
  // where the tested depth is at most the stored one, so the sun reaches the point, and 0 where
  // something nearer to the sun was stored.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_.id(), 0);
  // The framebuffer has depth only, so colour writes and reads are turned off for it.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw gl::GlError("the driver refuses a shadow map of " + std::to_string(size) + " texels");
}

// Renders the opaque items' depth as seen along the sun and returns the matrix from world space
// into that map, which draw passes on to the scene shaders. Transparent items cast no shadow. The
// shadow framebuffer, its viewport and disabled culling are left in place; draw sets all three
// again before the scene.
Mat4 SceneRenderer::shadow_pass(const DrawList& draws, Vec3 focus, Vec3 sun_direction, int size, bool soft) {
  ensure_shadow_map(size);
  // Soft shadows filter four compares each; hard ones take one texel's,
  // which a software sampler does several times faster.
  const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
  // Bound again here because ensure_shadow_map returns early, without binding, when the map
  // already has the right size.
  glBindTexture(GL_TEXTURE_2D, shadow_map_.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // A square of the ground around what the camera looks at; the sun sees it
  // from far enough back to include tall objects.
  constexpr float kHalf = 45, kBack = 150;
  // Snapping the square to whole texels keeps the shadows' edges from
  // crawling as the camera moves.
  const Quat q = Quat::look_rotation(sun_direction, std::abs(sun_direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up());
  // This view is turned but not moved, so the texel grid stays fixed to the world for as long as
  // the sun keeps its direction. Only the bounds of the square follow the camera.
  Mat4 view = Mat4::view({}, q);
  Vec3 f = view.transform_point(focus);
  // At 1024 texels one texel covers 90 / 1024, about 0.088 units. A focus at x = 10 lies 113.78
  // texels out and is floored to 113, which puts it at about 9.93.
  const float texel = 2 * kHalf / static_cast<float>(size);
  f.x = std::floor(f.x / texel) * texel;
  f.y = std::floor(f.y / texel) * texel;
  const Mat4 proj = Mat4::orthographic(f.x - kHalf, f.x + kHalf, f.y - kHalf, f.y + kHalf, f.z - kBack, f.z + kBack);
  const Mat4 vp = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_.id());
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // With culling off, both sides of a surface cast a shadow, so an open sheet blocks the sun
  // whichever way it faces.
  glDisable(GL_CULL_FACE);
  depth_.use();
  set_mat4(depth_.uniform("u_light_view_projection"), vp);
  const GLint model = depth_.uniform("u_model");
  const Frustum sun_view(vp);
  for (const auto& item : draws.opaque) {
    if (!sun_view.may_see(item.centre, bounding_radius(item.mesh, item.model))) continue;
    // Ground, roads and markings lie flat: the shadows they would cast fall
    // on themselves, yet they fill the whole map. Leaving them out keeps the
    // map's cost to what stands up from the ground.
    const float height = std::abs(item.model.at(1, 0)) + std::abs(item.model.at(1, 1)) + std::abs(item.model.at(1, 2));
    // The sum measures how far the model's axes reach up or down. A slab scaled to (20, 0.1, 20)
    // without rotation gives 0.1 and is skipped, while a unit cube gives 1 and is drawn.
    if (height < 0.3f) continue;
    if (const GpuMesh* m = mesh(item.mesh)) {
      set_mat4(model, item.model);
      glBindVertexArray(m->vao.id());
      glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
      ++draw_calls_;
    }
  }
  return vp;
}

// Draws the items in list order, so any sorting must be done before. scene_ must already be set
// and in use, because glUniform writes to the current program. Blending, culling and depth writes
// are the caller's to set.
void SceneRenderer::draw_items(const std::vector<DrawItem>& items) {
  const GLint model = scene_->uniform("u_model"), normal = scene_->uniform("u_normal_matrix");
  const GLint color = scene_->uniform("u_color");
  for (const auto& item : items) {
    const GpuMesh* m = mesh(item.mesh);
    if (!m) {
      // Scene data is checked on load; a mesh name it lets through that we
      // cannot draw is worth one line, not one per frame.
      if (!warned_unknown_mesh_) std::fprintf(stderr, "warning: no mesh named \"%s\" to draw\n", item.mesh.c_str());
      warned_unknown_mesh_ = true;
      continue;
    }
    set_mat4(model, item.model);
    set_mat3(normal, item.normal_matrix);
    glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
    glBindVertexArray(m->vao.id());
    glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
    ++draw_calls_;
  }
}

void SceneRenderer::draw(Engine& engine, const Viewport& viewport, InterfacePass* interface) {
  // Counts the shadow pass as well as the scene's own items.
  draw_calls_ = 0;
  const QualitySettings q = quality_settings(engine.quality_level());
  // A 1280 wide window at scale 0.75 gives 960. The floor of 1 keeps the target from having no
  // pixels when the window has shrunk to nothing.
  const int width = std::max(1, static_cast<int>(std::lround(viewport.width * q.render_scale)));
  const int height = std::max(1, static_cast<int>(std::lround(viewport.height * q.render_scale)));
  const CameraView cam = camera_view(engine);
  const Mat4 view_projection = cam.projection(viewport.aspect()) * cam.view();
  DrawList draws = collect_draws(engine, cam.eye);
  const SceneLights lights = collect_lights(engine);
  const Color sky = engine.sky() ? engine.sky()->color : Color{0.45f, 0.62f, 0.85f, 1};

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear leaves the depth buffer untouched while depth writes are off, so this has to come
  // before the clears of both passes.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Mat4 light_vp;
  if (q.shadow_size > 0) {
    const Vec3 focus = cam.eye + (cam.rotation * Vec3::forward()) * 25.0f;
    // This runs before keep_visible trims the lists, because an object outside the camera's view
    // can still throw its shadow into it. The focus lies 25 units ahead of the eye, so more of the
    // square falls in front of the camera than behind it.
    light_vp = shadow_pass(draws, focus, lights.sun.direction, q.shadow_size, q.soft_shadows);
  }

  {
    // Whatever lies past the point where the fog is complete is the sky's
    // colour anyway. The fog follows view depth, which at the picture's
    // corners is the distance times the corner's cosine.
    const float tan_y = std::tan(cam.fov * 0.5f * kDegToRad), tan_x = tan_y * viewport.aspect();
    // With a field of view of 60 degrees and a 16:9 picture this is about 0.647. Fog density 0.005
    // is complete at view depth 500, which gives a reach of about 772; at 0.0025 the result would
    // be about 1545, so a far plane of 1500 wins.
    const float corner_cos = 1.0f / std::sqrt(1 + tan_x * tan_x + tan_y * tan_y);
    constexpr float kFogComplete = 2.5f;  // exp(-2.5^2) is under a 500th
    const float reach = std::min(cam.far, kFogComplete / std::max(q.fog_density, 1e-6f) / corner_cos);
    const Frustum frustum(view_projection);
    keep_visible(draws.opaque, frustum, cam.eye, reach);
    keep_visible(draws.transparent, frustum, cam.eye, reach);
  }
  near_first(draws.opaque, cam.eye);

  // At the window's own size without extra samples the window's buffer
  // takes the picture directly, saving a copy of every pixel.
  const bool direct = width == viewport.width && height == viewport.height && q.msaa == 0;
  if (direct) {
    // Drops the offscreen target; its empty fbo makes ensure_target build a new one when it is
    // next needed.
    target_ = Target{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    ensure_target(width, height, q.msaa);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo.id());
  }
  glViewport(0, 0, width, height);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The shadow pass and the transparent items both turn culling off, so it is turned on again for
  // each frame's opaque items.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  // A shadow size of 0 picks program 0 even if soft_shadows is set. The index must match the mode
  // each program was built with in the constructor.
  scene_ = &programs_[q.shadow_size == 0 ? 0 : q.soft_shadows ? 2 : 1];
  scene_->use();
  set_mat4(scene_->uniform("u_view_projection"), view_projection);
  // Without shadows light_vp was never filled in, but the mode 0 shaders don't use it for the
  // picture, nor the shadow map and its texel size.
  set_mat4(scene_->uniform("u_light_view_projection"), light_vp);
  const Vec3 sd = lights.sun.direction, sc = lights.sun.color;
  glUniform3f(scene_->uniform("u_sun_direction"), sd.x, sd.y, sd.z);
  glUniform3f(scene_->uniform("u_sun_color"), sc.x, sc.y, sc.z);
  glUniform3f(scene_->uniform("u_sky_color"), sky.r, sky.g, sky.b);
  // Light from below is a dimmed sky plus a slightly warm constant: the default sky's (0.45, 0.62,
  // 0.85) becomes about (0.28, 0.33, 0.40).
  const Vec3 ground = rgb(sky) * 0.35f + Vec3{0.12f, 0.11f, 0.1f};
  glUniform3f(scene_->uniform("u_ground_color"), ground.x, ground.y, ground.z);
  glUniform1f(scene_->uniform("u_fog_density"), q.fog_density);
  // One texel's width in texture coordinates, by which the soft mode spaces its four look-ups.
  // Hence the guard against dividing by 0 when there is no map.
  glUniform1f(scene_->uniform("u_shadow_texel"), q.shadow_size ? 1.0f / static_cast<float>(q.shadow_size) : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadow_map_ ? shadow_map_.id() : 0);
  glUniform1i(scene_->uniform("u_shadow_map"), 0);
  // The shader's two point light arrays hold eight entries each, so kMaxPointLights can't be
  // raised without enlarging them too.
  const int points = std::min<int>(static_cast<int>(lights.points.size()), kMaxPointLights);
  glUniform1i(scene_->uniform("u_point_count"), points);
  for (int i = 0; i < points; ++i) {
    const auto& p = lights.points[static_cast<size_t>(i)];
    const std::string idx = "[" + std::to_string(i) + "]";
    glUniform4f(scene_->uniform(("u_point_position_range" + idx).c_str()), p.position.x, p.position.y, p.position.z,
                p.range);
    glUniform3f(scene_->uniform(("u_point_color" + idx).c_str()), p.color.x, p.color.y, p.color.z);
  }

  draw_items(draws.opaque);
  if (interface) {
    interface->draw_world(engine, viewport, view_projection);
    // The interface may have switched to a program of its own, and draw_items sets its uniforms on
    // whichever one is current.
    scene_->use();
  }
  // Transparent surfaces show both sides and leave the depth buffer alone,
  // so farther ones already drawn stay visible through nearer ones.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  draw_items(draws.transparent);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  if (!direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, viewport.width, viewport.height, GL_COLOR_BUFFER_BIT,
                      width == viewport.width && height == viewport.height ? GL_NEAREST : GL_LINEAR);
  }
  // The copy leaves different framebuffers bound for reading and drawing. This call sets both to
  // the window's, and the next line undoes the scaled viewport.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport.width, viewport.height);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace zd

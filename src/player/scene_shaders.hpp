#pragma once
// GLSL sources of the 3D pass. Light is worked out per vertex: the scene's
// meshes are low-poly and flat-faced, and a software rasteriser spends most
// of a frame in the fragment shader, which is left with the fog and the
// shadow look-up. The shadow mode goes in as a constant, so a level without
// shadows pays nothing for them.
#include <string>

namespace zd::shaders {

inline constexpr const char* kSceneVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
uniform vec4 u_color;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform int u_point_count;
uniform vec4 u_point_position_range[8];
uniform vec3 u_point_color[8];
#if SHADOWS == 0
out vec3 v_lit;
#else
out vec3 v_base;     // ambient and point lights
out vec3 v_sun;      // the sun's share, before shadowing
out vec4 v_light;
out float v_facing;  // the sun's angle, for the shadow bias
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 n = normalize(u_normal_matrix * a_normal);
  vec3 albedo = u_color.rgb;
  // Sky light from above, ground bounce from below.
  vec3 light = mix(u_ground_color, u_sky_color, n.y * 0.5 + 0.5) * 0.45;
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_position_range[i].xyz - world.xyz;
    float d = length(to_light);
    float falloff = clamp(1.0 - d / u_point_position_range[i].w, 0.0, 1.0);
    light += u_point_color[i] * max(dot(n, to_light / max(d, 1e-4)), 0.0) * falloff * falloff;
  }
  float facing = dot(n, -u_sun_direction);
  vec3 sun = albedo * u_sun_color * max(facing, 0.0);
#if SHADOWS == 0
  v_lit = albedo * light + sun;
#else
  v_facing = facing;
  v_base = albedo * light;
  v_sun = sun;
  v_light = u_light_view_projection * world;
#endif
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kSceneFragmentBody = R"(
#if SHADOWS == 0
in vec3 v_lit;
#else
in vec3 v_base;
in vec3 v_sun;
in vec4 v_light;
in float v_facing;
#endif
uniform vec4 u_color;
uniform vec3 u_sky_color;
uniform float u_fog_density;
uniform float u_shadow_texel;
uniform sampler2DShadow u_shadow_map;
out vec4 frag_color;

#if SHADOWS != 0
float sun_visibility() {
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Steeper surfaces need more bias to keep from shadowing themselves.
  float bias = max(0.0025 * (1.0 - v_facing), 0.0006);
#if SHADOWS == 1
  return texture(u_shadow_map, vec3(p.xy, p.z - bias));
#else
  float sum = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      sum += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * u_shadow_texel * 0.75, p.z - bias));
  return sum * 0.25;
#endif
}
#endif

void main() {
#if SHADOWS == 0
  vec3 lit = v_lit;
#else
  vec3 lit = v_base + v_sun * sun_visibility();
#endif
  // The fog follows the view depth, which the rasteriser already carries as
  // 1/w: no distance of our own to interpolate per pixel.
  float fd = u_fog_density / gl_FragCoord.w;
  frag_color = vec4(mix(u_sky_color, lit, exp(-fd * fd)), u_color.a);
}
)";

// 0 no shadows, 1 one look-up, 2 four filtered look-ups; the vertex stage
// hands on only what the fragment stage of the same mode reads.
inline std::string scene_vertex(int shadow_mode) {
  return "#version 330 core\n#define SHADOWS " + std::to_string(shadow_mode) + "\n" + kSceneVertexBody;
}
inline std::string scene_fragment(int shadow_mode) {
  return "#version 330 core\n#define SHADOWS " + std::to_string(shadow_mode) + "\n" + kSceneFragmentBody;
}

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_projection;
void main() { gl_Position = u_light_view_projection * u_model * vec4(a_position, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace zd::shaders

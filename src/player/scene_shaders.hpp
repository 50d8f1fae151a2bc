#pragma once
// GLSL sources of the 3D pass.
namespace zd::shaders {

inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_light;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_light = u_light_view_projection * world;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_light;
uniform vec4 u_color;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform float u_fog_density;
uniform int u_shadows;        // 0 none, 1 hard, 2 soft
uniform float u_shadow_texel;
uniform sampler2DShadow u_shadow_map;
uniform int u_point_count;
uniform vec4 u_point_position_range[8];
uniform vec3 u_point_color[8];
out vec4 frag_color;

float sun_visibility(vec3 n) {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Steeper surfaces need more bias to keep from shadowing themselves.
  float bias = max(0.0025 * (1.0 - dot(n, -u_sun_direction)), 0.0006);
  if (u_shadows == 1) return texture(u_shadow_map, vec3(p.xy, p.z - bias));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * u_shadow_texel, p.z - bias));
  return sum / 9.0;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = u_color.rgb;
  // Sky light from above, ground bounce from below.
  vec3 ambient = mix(u_ground_color, u_sky_color, n.y * 0.5 + 0.5) * 0.45;
  float sun = max(dot(n, -u_sun_direction), 0.0) * sun_visibility(n);
  vec3 light = ambient + u_sun_color * sun;
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_position_range[i].xyz - v_world;
    float d = length(to_light);
    float range = u_point_position_range[i].w;
    float falloff = clamp(1.0 - d / range, 0.0, 1.0);
    light += u_point_color[i] * max(dot(n, to_light / max(d, 1e-4)), 0.0) * falloff * falloff;
  }
  vec3 lit = albedo * light;
  float dist = length(v_world - u_eye);
  float fog = 1.0 - exp(-pow(dist * u_fog_density, 2.0));
  frag_color = vec4(mix(lit, u_sky_color, clamp(fog, 0.0, 1.0)), u_color.a);
}
)";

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

#pragma once
// What each of the game's four graphics quality levels changes in the
// picture. The main menu's choice reaches the renderer through the engine's
// quality level.
namespace zd {

struct QualitySettings {
  float render_scale = 1;  // of the window's drawable size, for the 3D pass
  int msaa = 0;            // samples; 0 is none
  int shadow_size = 0;     // sun shadow map texels on a side; 0 is no shadows
  bool soft_shadows = false;
  float fog_density = 0.0025f;
};

QualitySettings quality_settings(int level);

}  // namespace zd

#pragma once
// The simulated platform devices of one engine, with the controls that
// scenarios and the desktop player drive them by. Animation and video state
// live on the scene objects' parts; these are the devices beside them.
#include "engine/sim_input.hpp"
#include "engine/sim_music.hpp"
#include "engine/sim_spectrum.hpp"
#include "engine/sim_video.hpp"

namespace zd {

struct Devices {
  Devices(const Time& time, Log& log, SimVideo::Post post_event)
      : input(time, log), spectrum(log), video(std::move(post_event)) {}
  SimInput input;
  SimMusic music;
  SimSpectrum spectrum;
  SimVideo video;
};

}  // namespace zd

/*
 * Enters the four media component types into the type registry, each under a name that is spelled
 * like its class.
 */
#include "media/register.hpp"

#include "media/MusicVisulizer.hpp"
#include "media/NowPlaying.hpp"
#include "media/URLVideoPlayer.hpp"
#include "media/moveAnimation.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_media(TypeRegistry& types) {
  types.add<URLVideoPlayer>("URLVideoPlayer");
  types.add<NowPlaying>("NowPlaying");
  types.add<MusicVisulizer>("MusicVisulizer");
  types.add<moveAnimation>("moveAnimation");
}

}  // namespace zd

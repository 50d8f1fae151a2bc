/*
 * Converts listener fields: null clears the handle, other input throws, and a set handle is
 * written as a fixed word.
 */
#include "platform/ads.hpp"
#include "platform/codecs.hpp"

namespace zd {

void Codec<AdListenerRef>::decode(const Json& j, AdListenerRef& v, Resolver&) {
  if (!j.is_null()) throw DataError("a listener comes from the advertising SDK; only null can be given");
  v.reset();
}

Json Codec<AdListenerRef>::encode(const AdListenerRef& v, Resolver&) {
  return v ? Json("listener") : Json(nullptr);
}

}  // namespace zd

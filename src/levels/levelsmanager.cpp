/*
 * Turns the stored level keys of two packs into marker states. on_start sets up a repeating call
 * of ChekLevel, which hands each pack's key prefix and its ten markers to check_pack. Nothing is
 * remembered between rounds: each one reads all twenty keys afresh and repeats the same set_active
 * calls, so a round without new keys asks for the same states again.
 */
#include "levels/levelsmanager.hpp"

#include <array>
#include <string>

#include "levels/level_key.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

using Pack = std::array<const SceneObject*, 10>;

// Key k of a pack opens the marker of level k + 1; any key of the pack retires
// the first marker. Nothing here ever reverses an earlier call.
void check_pack(SettingsStore& store, const std::string& prefix, const Pack& markers) {
  // k is the number in the key while the array counts from 0, so markers[k] is the marker of level
  // k + 1. With keys 1 and 2 set, the first marker goes off and those of levels 2 and 3 go on; the
  // marker of level 2 stays on as well.
  for (size_t k = 1; k <= markers.size(); ++k) {
    // A key that is not set is skipped and does not end the loop, so a gap in the keys doesn't
    // hide later ones.
    if (!levelmenu::level_key_set(store, prefix + std::to_string(k))) continue;
    markers[0]->set_active(false);
    // Key 10 has no following marker: markers[10] would lie past the end, so that key only retires
    // the first one.
    if (k < markers.size()) markers[k]->set_active(true);
  }
}

}  // namespace

void levelsmanager::describe(TypeBuilder<levelsmanager>& t) {
  t.summary("The two driving packs of ten levels, one marker per level. It looks at the level keys again every three seconds while the screen is shown, so a level reached meanwhile appears without leaving the screen.");
  t.field("m1", &levelsmanager::m1).doc("markers of the ten levels of the first pack");
  t.field("m2", &levelsmanager::m2).doc("markers of the ten levels of the first pack");
  t.field("m3", &levelsmanager::m3).doc("markers of the ten levels of the first pack");
  t.field("m4", &levelsmanager::m4).doc("markers of the ten levels of the first pack");
  t.field("m5", &levelsmanager::m5).doc("markers of the ten levels of the first pack");
  t.field("m6", &levelsmanager::m6).doc("markers of the ten levels of the first pack");
  t.field("m7", &levelsmanager::m7).doc("markers of the ten levels of the first pack");
  t.field("m8", &levelsmanager::m8).doc("markers of the ten levels of the first pack");
  t.field("m9", &levelsmanager::m9).doc("markers of the ten levels of the first pack");
  t.field("m10", &levelsmanager::m10).doc("markers of the ten levels of the first pack");
  t.field("mb1", &levelsmanager::mb1).doc("markers of the ten levels of the second pack");
  t.field("mb2", &levelsmanager::mb2).doc("markers of the ten levels of the second pack");
  t.field("mb3", &levelsmanager::mb3).doc("markers of the ten levels of the second pack");
  t.field("mb4", &levelsmanager::mb4).doc("markers of the ten levels of the second pack");
  t.field("mb5", &levelsmanager::mb5).doc("markers of the ten levels of the second pack");
  t.field("mb6", &levelsmanager::mb6).doc("markers of the ten levels of the second pack");
  t.field("mb7", &levelsmanager::mb7).doc("markers of the ten levels of the second pack");
  t.field("mb8", &levelsmanager::mb8).doc("markers of the ten levels of the second pack");
  t.field("mb9", &levelsmanager::mb9).doc("markers of the ten levels of the second pack");
  t.field("mb10", &levelsmanager::mb10).doc("markers of the ten levels of the second pack");
  // on_start asks for the repeat by this text, so the two must change together.
  t.op("ChekLevel", &levelsmanager::ChekLevel);
}

void levelsmanager::on_start() { invoke_repeating("ChekLevel", 1, 3); }

void levelsmanager::ChekLevel() {
  SettingsStore& store = services().store();
  // The order in the list is the level order check_pack relies on; swapping two entries would open
  // the wrong marker.
  check_pack(store, "Level", {&m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10});
  check_pack(store, "Levelb", {&mb1, &mb2, &mb3, &mb4, &mb5, &mb6, &mb7, &mb8, &mb9, &mb10});
}

}  // namespace zd

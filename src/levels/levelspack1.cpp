/*
 * Decides, level by level, which of three tier objects is visible, from up to three stored keys
 * per level. Everything happens in on_start: three arrays line up the objects so that one index
 * means the same level in each, and a small table gives the wanted state of all three for each
 * tier. Keys are only read, and the result is not refreshed later, so a key stored while the
 * screen is up has no effect on it until on_start runs again.
 */
#include "levels/levelspack1.hpp"

#include <array>
#include <string>

#include "levels/level_key.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void levelspack1::describe(TypeBuilder<levelspack1>& t) {
  t.summary("One driving pack of ten levels with three tier objects each, set once when the screen starts. Later tiers win over earlier ones for the same level.");
  t.field("m1", &levelspack1::m1).doc("first-tier object of levels 1 to 10");
  t.field("m2", &levelspack1::m2).doc("first-tier object of levels 1 to 10");
  t.field("m3", &levelspack1::m3).doc("first-tier object of levels 1 to 10");
  t.field("m4", &levelspack1::m4).doc("first-tier object of levels 1 to 10");
  t.field("m5", &levelspack1::m5).doc("first-tier object of levels 1 to 10");
  t.field("m6", &levelspack1::m6).doc("first-tier object of levels 1 to 10");
  t.field("m7", &levelspack1::m7).doc("first-tier object of levels 1 to 10");
  t.field("m8", &levelspack1::m8).doc("first-tier object of levels 1 to 10");
  t.field("m9", &levelspack1::m9).doc("first-tier object of levels 1 to 10");
  t.field("m10", &levelspack1::m10).doc("first-tier object of levels 1 to 10");
  t.field("m1l2", &levelspack1::m1l2).doc("second-tier object of levels 1 to 10");
  t.field("m2l2", &levelspack1::m2l2).doc("second-tier object of levels 1 to 10");
  t.field("m3l2", &levelspack1::m3l2).doc("second-tier object of levels 1 to 10");
  t.field("m4l2", &levelspack1::m4l2).doc("second-tier object of levels 1 to 10");
  t.field("m5l2", &levelspack1::m5l2).doc("second-tier object of levels 1 to 10");
  t.field("m6l2", &levelspack1::m6l2).doc("second-tier object of levels 1 to 10");
  t.field("m7l2", &levelspack1::m7l2).doc("second-tier object of levels 1 to 10");
  t.field("m8l2", &levelspack1::m8l2).doc("second-tier object of levels 1 to 10");
  t.field("m9l2", &levelspack1::m9l2).doc("second-tier object of levels 1 to 10");
  t.field("m10l2", &levelspack1::m10l2).doc("second-tier object of levels 1 to 10");
  t.field("m1l3", &levelspack1::m1l3).doc("third-tier object of levels 1 to 10");
  t.field("m2l3", &levelspack1::m2l3).doc("third-tier object of levels 1 to 10");
  t.field("m3l3", &levelspack1::m3l3).doc("third-tier object of levels 1 to 10");
  t.field("m4l3", &levelspack1::m4l3).doc("third-tier object of levels 1 to 10");
  t.field("m5l3", &levelspack1::m5l3).doc("third-tier object of levels 1 to 10");
  t.field("m6l3", &levelspack1::m6l3).doc("third-tier object of levels 1 to 10");
  t.field("m7l3", &levelspack1::m7l3).doc("third-tier object of levels 1 to 10");
  t.field("m8l3", &levelspack1::m8l3).doc("third-tier object of levels 1 to 10");
  t.field("m9l3", &levelspack1::m9l3).doc("third-tier object of levels 1 to 10");
  t.field("m10l3", &levelspack1::m10l3).doc("third-tier object of levels 1 to 10");
}

void levelspack1::on_start() {
  using Tier = std::array<const SceneObject*, 10>;
  // The three lists must keep the same level order, because the loop below uses one index for all
  // of them: index 3 is m4, m4l2 and m4l3.
  const Tier first{&m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10};
  const Tier second{&m1l2, &m2l2, &m3l2, &m4l2, &m5l2, &m6l2, &m7l2, &m8l2, &m9l2, &m10l2};
  const Tier third{&m1l3, &m2l3, &m3l3, &m4l3, &m5l3, &m6l3, &m7l3, &m8l3, &m9l3, &m10l3};

  // Which of a level's three objects stays on once a tier key is set: the
  // next tier to play, or none when the last tier is done.
  struct TierRow {
    // Placed after the level number to build the key: the second row reads "Level4l2" for level 4,
    // the third "Level4l3".
    const char* suffix;
    bool first_on, second_on, third_on;
  };
  // The rows stand in tier order, and the loop applies them from top to bottom, so moving a row
  // changes which tier wins.
  constexpr std::array<TierRow, 3> rows{{
      {"", false, true, false},
      {"l2", false, false, true},
      {"l3", false, false, false},
  }};

  // All ten levels of a tier before any level of the next: the later tier's
  // rows must be applied last so they win.
  SettingsStore& store = services().store();
  // Take level 3 with its first-tier and second-tier keys both set. The first row leaves only m3l2
  // on; the second row then switches m3l2 off and m3l3 on, which is the final state. If the
  // third-tier key is set too, the last row switches all three off.
  for (const TierRow& row : rows) {
    for (size_t i = 0; i < first.size(); ++i) {
      // A key that is not set leaves the level's objects as earlier rows or the scene left them.
      // The tiers are not checked against each other: a third-tier key on its own is enough to
      // switch all three objects off.
      if (!levelmenu::level_key_set(store, "Level" + std::to_string(i + 1) + row.suffix)) continue;
      // All three states are written, not just the changed one, so a row fully replaces what an
      // earlier row set for this level.
      first[i]->set_active(row.first_on);
      second[i]->set_active(row.second_on);
      third[i]->set_active(row.third_on);
    }
  }
}

}  // namespace zd

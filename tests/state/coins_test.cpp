// The one read-modify-write of the coin balance: every payer and purchase
// goes through it, so its arithmetic and its limits are checked here.
#include "state/coins.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "support/test_engine.hpp"

namespace zd {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One row of the table. The test traces `what` on failure, since the generated names carry just
// the row's index.
struct CoinCase {
  const char* what;
  std::optional<int32_t> stored;  // nothing: a fresh installation
  int32_t amount;
  int32_t balance;
};

class AddCoins : public ::testing::TestWithParam<CoinCase> {};

TEST_P(AddCoins, WritesTheBalancePlusTheAmount) {
  const CoinCase& c = GetParam();
  SCOPED_TRACE(c.what);
  testing::MemoryStore store;
  // A row without a stored value leaves the key unset, so add_coins meets a store that has never
  // held a balance.
  if (c.stored) store.set_int("AllScore", *c.stored);
  add_coins(store, c.amount);
  // No row expects the fallback 12345, so a balance that was never written fails here, even where
  // 0 is added to an absent one.
  EXPECT_EQ(store.get_int("AllScore", 12345), c.balance);
  EXPECT_EQ(store.flushes, 0) << "only the callers that must make the balance durable flush";
}

// Sums are worked out as if in a wider type, then held to the int32 range: kMax - 50 + 100 would
// lie 50 past the top, so kMax is stored. The range has one more negative value than positive
// ones, hence kMax + kMin is -1 while kMax - kMax is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AddCoins,
    ::testing::Values(CoinCase{"an absent balance counts as 0", std::nullopt, 100, 100},
                      CoinCase{"adding nothing to an absent balance stores 0", std::nullopt, 0, 0},
                      CoinCase{"a reward adds to what is there", 500, 2000, 2500},
                      CoinCase{"a purchase of the whole balance leaves 0", 100000, -100000, 0},
                      CoinCase{"nothing clamps at 0", 0, -500, -500},
                      CoinCase{"an addition past the top stops there", kMax - 50, 100, kMax},
                      CoinCase{"at the top, more stays at the top", kMax, 1, kMax},
                      CoinCase{"reaching the top exactly", kMax - 100, 100, kMax},
                      CoinCase{"a charge past the bottom stops there", kMin + 10, -100, kMin},
                      CoinCase{"the most negative charge on the bottom", kMin, kMin, kMin},
                      CoinCase{"the extremes cancel", kMax, kMin, -1},
                      CoinCase{"a large charge on a large balance", kMax, -kMax, 0}),
    [](const ::testing::TestParamInfo<CoinCase>& info) { return "case" + std::to_string(info.index); });

// 40 + 100 + 2000 gives 2140 only if the second call reads the first one's result. The text under
// the other key must come through both writes unchanged.
TEST(AddCoinsInOneScene, EachChangeReadsWhatTheOtherWrote) {
  testing::MemoryStore store;
  store.set_int("AllScore", 40);
  store.set_string("Level2", "On");
  add_coins(store, 100);   // a coin pick-up
  add_coins(store, 2000);  // then a rewarded advertisement
  EXPECT_EQ(store.get_int("AllScore", 0), 2140);
  EXPECT_EQ(store.get_string("Level2", ""), "On");
}

}  // namespace
}  // namespace zd

// Weighted draws: proportional choice, ties to the earlier item, one random value per draw,
// the "Null Item" log, removal, and the v = 1 rounding miss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/WeightedCollection.h"

namespace Korvane {
namespace {

// The smallest weighted record. Its weight is set at construction and left alone by these tests.
struct Item : IWeighted {
  explicit Item(float w) : w(w) {}
  float w;
  float Weight() const override { return w; }
};

// The collection holds pointers into the vector, so the vector must not grow or go away while the
// collection is in use.
WeightedCollection<Item> Make(std::vector<Item>& items) {
  WeightedCollection<Item> c;
  for (Item& i : items) c.Add(&i);
  return c;
}

// The value v is the drawn fraction, from 0 to 1, of the total weight.
struct DrawCase {
  const char* name;
  std::vector<float> weights;
  float v;
  int expected;  // index, -1 for none
};

class WeightedDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDraw, PicksTheFirstItemWhoseRunningSumReachesTheTarget) {
  const DrawCase& c = GetParam();
  std::vector<Item> items;
  // The vector is filled completely before Make takes addresses, because growing it could move the
  // items.
  for (float w : c.weights) items.emplace_back(w);
  auto col = Make(items);
  Item* item = nullptr;
  // Starts at a value no case expects, so a miss has to write -1 itself.
  int index = 99;
  bool found = col.TryGetItemFor(c.v, item, index);
  EXPECT_EQ(found, c.expected >= 0);
  EXPECT_EQ(index, c.expected);
  EXPECT_EQ(item, c.expected >= 0 ? &items[static_cast<size_t>(c.expected)] : nullptr);
}

// Weights 2, 0, 2 total 4. At v = 0.5 the target is 2, which the first running sum reaches. At
// 0.5001 it is 2.0004: the sums 2 and 2 fall short and 4 reaches it, so index 2 is drawn. With all
// weights zero the target is 0, which the first item already meets.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedDraw,
    ::testing::Values(DrawCase{"boundary_goes_to_earlier", {2, 0, 2}, 0.5f, 0},
                      DrawCase{"just_past_boundary_skips_zero_weight", {2, 0, 2}, 0.5001f, 2},
                      DrawCase{"equal_halves_tie_to_first", {1, 1}, 0.5f, 0},
                      DrawCase{"all_zero_draws_first", {0, 0, 0}, 0.9f, 0},
                      DrawCase{"single_item_low", {7}, 0.f, 0}, DrawCase{"single_item_high", {7}, 1.f, 0},
                      DrawCase{"last_item_at_one", {1, 2, 3}, 1.f, 2}, DrawCase{"empty_finds_none", {}, 0.3f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The weightless item stands behind another one, so any target its sum reaches was already reached
// by the item before it. When all weights are zero one is still drawn, as the table above shows.
TEST(WeightedCollection, ZeroWeightItemIsNeverDrawn) {
  std::vector<Item> items{Item(2), Item(0), Item(2)};
  auto col = Make(items);
  // Steps of 0.001 that include both ends, 0 and 1.
  for (int k = 0; k <= 1000; ++k) {
    Item* item = nullptr;
    int index = -1;
    ASSERT_TRUE(col.TryGetItemFor(static_cast<float>(k) / 1000.f, item, index));
    EXPECT_NE(index, 1) << "v = " << k / 1000.f;
  }
}

TEST(WeightedCollection, DrawsInProportionToWeight) {
  std::vector<Item> items{Item(1), Item(3)};
  auto col = Make(items);
  Random::Seed(42);
  int second = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) second += col.GetRandomItem() == &items[1] ? 1 : 0;
  // The expected share is 3 / (1 + 3). Over 20000 draws the standard deviation is about 0.003, so
  // 0.02 leaves ample room even if the seed changes.
  EXPECT_NEAR(static_cast<double>(second) / n, 0.75, 0.02);
}

TEST(WeightedCollection, EveryDrawTakesExactlyOneRandomValueEvenWhenEmpty) {
  std::vector<Item> items{Item(1), Item(2)};
  auto full = Make(items);
  WeightedCollection<Item> empty;
  // Notes the second and third values that follow this seed. The checks below start from the same
  // seed and tell from the next value how many were used up.
  Random::Seed(7);
  Random::Value();
  const float second = Random::Value();
  const float third = Random::Value();

  // The draw from the empty collection must use up the first value, so the next one is the second.
  Random::Seed(7);
  EXPECT_EQ(empty.GetRandomItem(), nullptr);
  EXPECT_EQ(Random::Value(), second);

  // From the seed again: the empty collection takes the first value and the full one the second,
  // which leaves the third.
  Random::Seed(7);
  Item* item = nullptr;
  int index = 5;
  EXPECT_FALSE(empty.TryGetRandomItem(item, index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(item, nullptr);
  EXPECT_TRUE(full.TryGetRandomItem(item));
  Item* expected = nullptr;
  int expectedIndex = -1;
  // Repeats the full collection's draw with the value it must have used, so the random and the
  // given-value paths are held to the same result.
  full.TryGetItemFor(second, expected, expectedIndex);
  EXPECT_EQ(item, expected);
  EXPECT_EQ(Random::Value(), third);
}

TEST(WeightedCollection, NullItemIsLoggedAndIgnored) {
  std::vector<std::string> lines;
  // The sink keeps a reference to lines, so it is taken off again before lines goes out of scope.
  // It is in place before the constructor runs, where the message is logged.
  Log::SetSink([&](Log::Level level, std::string_view m) {
    if (level == Log::Level::Info) lines.emplace_back(m);
  });
  std::vector<Item> items{Item(2)};
  WeightedCollection<Item> col(std::vector<Item*>{&items[0], nullptr});
  Log::SetSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"Null Item"});
  EXPECT_EQ(col.Count(), 1);
  EXPECT_FLOAT_EQ(col.TotalWeight(), 2.f);
}

TEST(WeightedCollection, RemoveAtKeepsTotalsAndIgnoresBadIndices) {
  std::vector<Item> items{Item(1), Item(3)};
  auto col = Make(items);
  // One index below the range and one equal to the count, the first past the end. Both must leave
  // the items and the total as they are.
  col.RemoveAt(-1);
  col.RemoveAt(2);
  EXPECT_EQ(col.Count(), 2);
  col.RemoveAt(0);
  EXPECT_EQ(col.Count(), 1);
  EXPECT_FLOAT_EQ(col.TotalWeight(), 3.f);
  EXPECT_EQ(col[0], &items[1]);
  // With one item left, both ends and the middle of the range must draw it.
  for (float v : {0.f, 0.5f, 1.f}) {
    Item* item = nullptr;
    int index = -1;
    ASSERT_TRUE(col.TryGetItemFor(v, item, index));
    EXPECT_EQ(item, &items[1]);
  }
  col.Clear();
  EXPECT_EQ(col.Count(), 0);
  EXPECT_EQ(col.TotalWeight(), 0.f);
}

TEST(WeightedCollection, SameRecordTwiceDoublesItsChance) {
  std::vector<Item> items{Item(1), Item(1)};
  // Three entries of weight 1: values up to 1/3 draw the first item, those up to 2/3 the second
  // and the rest the first again. Of 300 even steps that makes 100 + 100 for the repeated item.
  WeightedCollection<Item> col(std::vector<Item*>{&items[0], &items[1], &items[0]});
  EXPECT_EQ(col.Count(), 3);
  int firstCount = 0;
  for (int k = 1; k <= 300; ++k) {
    Item* item = nullptr;
    int index = -1;
    ASSERT_TRUE(col.TryGetItemFor(static_cast<float>(k) / 300.f, item, index));
    firstCount += item == &items[0] ? 1 : 0;
  }
  EXPECT_EQ(firstCount, 200);
}

TEST(WeightedCollection, TargetOfOneCanMissThroughRoundingAfterRemoval) {
  // The running total keeps the rounding of the removed item, so it ends a hair above a fresh sum.
  std::vector<Item> items{Item(0.1f), Item(0.1f), Item(0.1f)};
  auto col = Make(items);
  col.RemoveAt(0);
  // The test rests on this rounding. Without the excess, a target of one would be reached and
  // nothing would be missed.
  ASSERT_GT(col.TotalWeight(), 0.1f + 0.1f);
  // Both outputs start as if an item had been found, so the miss has to reset them.
  Item* item = &items[0];
  int index = 0;
  // The target is the kept total, a hair above what the two remaining weights add up to, so no
  // running sum reaches it. A slightly smaller value falls below that sum and finds an item again.
  EXPECT_FALSE(col.TryGetItemFor(1.f, item, index));
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(col.TryGetItemFor(0.999f, item, index));
}

}  // namespace
}  // namespace Korvane

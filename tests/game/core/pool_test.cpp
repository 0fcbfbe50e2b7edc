// Pools: partitions by template identity, lookups of the lowest inactive member, and parking.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/Pool.h"
#include "game/core/PoolObject.h"
#include "game/level/SpawnInfo.h"

namespace Korvane {
namespace {

// Makes the smallest template a pool of PoolObject can use: a root with that component. The lambda
// captures nothing, so the builder can outlive this call.
Template::Builder WithPoolObject() {
  return [](SceneObject& root) { root.AddComponent<PoolObject>(); };
}

// Two templates that differ in name, and a twin that a comparison by name or content would confuse
// with the first.
class Pools : public ::testing::Test {
 protected:
  World world;
  Template a{"A", WithPoolObject()};
  Template b{"B", WithPoolObject()};
  Template twinOfA{"A", WithPoolObject()};  // same name and content, another object
};

TEST_F(Pools, MembersStartParkedAndInactiveWithTheirTemplate) {
  // The size is per template: 3 for each of two gives 6 members, with slots 0 to 2 from the first
  // template and 3 to 5 from the second.
  Pool<PoolObject> pool(nullptr, 3, std::vector<const Template*>{&a, &b});
  ASSERT_EQ(pool.PoolObjectCount, 6);
  for (int i = 0; i < pool.PoolObjectCount; ++i) {
    PoolObject* m = pool[i];
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(m->Object().Position(), Vector3(0, 0, -50));
    EXPECT_EQ(m->Template(), i < 3 ? &a : &b);
  }
}

TEST_F(Pools, RangesVisitEveryMadeMemberForwardOrLastFirst) {
  // A template without the pooled component leaves null slots, which iteration skips.
  Template bare{"Bare", [](SceneObject&) {}};
  // Five templates of two slots: members at 2, 3, 6 and 7, and nulls at the front, in the middle
  // and at the end. Both directions thus have to skip nulls before the first member, between
  // members and after the last.
  Pool<PoolObject> pool(nullptr, 2, std::vector<const Template*>{&bare, &a, &bare, &b, &bare});
  ASSERT_EQ(pool.PoolObjectCount, 10);
  std::vector<PoolObject*> forward, reversed;
  for (PoolObject* m : pool) forward.push_back(m);
  for (PoolObject* m : pool.Reversed()) reversed.push_back(m);
  const std::vector<PoolObject*> made{pool[2], pool[3], pool[6], pool[7]};
  EXPECT_EQ(forward, made);
  EXPECT_EQ(reversed, std::vector<PoolObject*>(made.rbegin(), made.rend()));
  // With null slots alone, begin has to skip right up to end, or a loop would hand out a null.
  Pool<PoolObject> none(nullptr, 3, &bare);
  EXPECT_EQ(none.begin(), none.end());
}

TEST_F(Pools, PartitionsFollowTheRecordsSizes) {
  SpawnInfo overridden;
  overridden.templateObject = &a;
  overridden.overridePoolSize = true;
  overridden.poolSize = 2;
  SpawnInfo fallback;
  fallback.templateObject = &b;
  fallback.poolSize = 99;  // ignored without the override
  SpawnInfo empty;
  empty.templateObject = &twinOfA;
  empty.overridePoolSize = true;
  empty.poolSize = 0;
  // The sizes are 2 by override, 15 by the pool's default and 0 by override, so 17 in all. The
  // second partition runs from 2 to 2 + 15 - 1 = 16, as the end index is inclusive.
  Pool<PoolObject> pool(nullptr, 15, std::vector<SpawnInfo*>{&overridden, &fallback, &empty});

  EXPECT_EQ(pool.PoolObjectCount, 17);
  const Partition* p = nullptr;
  ASSERT_TRUE(pool.GetPartition(&b, p));
  EXPECT_EQ(p->StartIndex(), 2);
  EXPECT_EQ(p->EndIndex(), 16);
  ASSERT_TRUE(pool.GetPartition(&twinOfA, p));
  // An empty partition is still found. Its end lies one before its start, so a loop up to the
  // inclusive end does nothing.
  EXPECT_EQ(p->EndIndex(), p->StartIndex() - 1);
  PoolObject* m = nullptr;
  EXPECT_FALSE(pool.TryGetInactiveFromPool(&twinOfA, m));
  EXPECT_EQ(m, nullptr);
}

// The twin has the same name and content as the pooled template, so it is found by neither lookup.
// A null template finds nothing either.
TEST_F(Pools, LookupsGoByIdentityNotByName) {
  Pool<PoolObject> pool(nullptr, 2, &a);
  const Partition* p = nullptr;
  EXPECT_FALSE(pool.GetPartition(&twinOfA, p));
  EXPECT_EQ(p, nullptr);
  PoolObject* m = nullptr;
  EXPECT_FALSE(pool.TryGetInactiveFromPool(&twinOfA, m));
  EXPECT_FALSE(pool.TryGetInactiveFromPool(nullptr, m));
  EXPECT_TRUE(pool.TryGetInactiveFromPool(&a, m));
}

TEST_F(Pools, GivesTheLowestInactiveMemberOfTheTemplate) {
  Pool<PoolObject> pool(nullptr, 3, std::vector<const Template*>{&a, &b});
  // Spawning makes slot 0 active, which moves the next lookup on to slot 1.
  pool[0]->Spawn(Vector3(1, 0, 0), Quaternion(1, 0, 0, 0));
  PoolObject* m = nullptr;
  ASSERT_TRUE(pool.TryGetInactiveFromPool(&a, m));
  EXPECT_EQ(m, pool[1]);
  // Taken but not spawned: handed out again.
  ASSERT_TRUE(pool.TryGetInactiveFromPool(&a, m));
  EXPECT_EQ(m, pool[1]);
  pool[1]->Spawn(Vector3(2, 0, 0), Quaternion(1, 0, 0, 0));
  pool[2]->Spawn(Vector3(3, 0, 0), Quaternion(1, 0, 0, 0));
  // All three members of this template are now active. The search must stop at the end of its
  // range, although slots 3 to 5 are free.
  EXPECT_FALSE(pool.TryGetInactiveFromPool(&a, m));
  // The whole-pool lookup moves on to the next template's range.
  ASSERT_TRUE(pool.TryGetInactiveFromPool(m));
  EXPECT_EQ(m, pool[3]);
}

// A template listed twice gets two partitions of one slot each, and a lookup by template stops at
// the first.
TEST_F(Pools, OnlyTheFirstPartitionOfATemplateIsSearched) {
  Pool<PoolObject> pool(nullptr, 1, std::vector<const Template*>{&a, &a});
  pool[0]->Spawn(Vector3(0), Quaternion(1, 0, 0, 0));
  PoolObject* m = nullptr;
  EXPECT_FALSE(pool.TryGetInactiveFromPool(&a, m));
  // The failed lookup is therefore not for want of a free member: slot 1 is inactive but lies in
  // the second partition.
  EXPECT_FALSE(pool[1]->IsActive());
}

TEST_F(Pools, PoolObjectSpawnAndDespawnAreIdempotent) {
  Pool<PoolObject> pool(nullptr, 1, &a);
  PoolObject* m = pool[0];
  m->Spawn(Vector3(4, 0, 8), Math::Euler(0, 90, 0));
  EXPECT_TRUE(m->IsActive());
  // An active member ignores a second spawn and keeps its first place.
  m->Spawn(Vector3(9, 9, 9), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(m->Object().Position(), Vector3(4, 0, 8));
  m->Despawn();
  EXPECT_FALSE(m->IsActive());
  EXPECT_EQ(m->Object().Position(), Vector3(0, 0, -50));
  // Moved by hand while inactive, so that a second Despawn which parked it again would show.
  m->Object().SetPosition(Vector3(1, 1, 1));
  m->Despawn();
  EXPECT_EQ(m->Object().Position(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace Korvane

// Transform versions kept on write: what lazy syncs compare must move with every change that moves an
// object in the world, and only with those.
#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace Korvane {
namespace {

TEST(TransformVersion, FollowsEveryChangeAlongTheChainThroughReparenting) {
  World world;
  SceneObject* root = world.CreateObject("root");
  SceneObject* oldParent = world.CreateObject("old", root);
  SceneObject* newParent = world.CreateObject("new", root);
  SceneObject* child = world.CreateObject("child", oldParent);
  SceneObject* grandchild = world.CreateObject("grandchild", child);

  uint64_t seen = grandchild->TransformVersion();
  root->SetLocalPosition(Vector3(1, 0, 0));  // two levels up
  EXPECT_NE(grandchild->TransformVersion(), seen);
  seen = grandchild->TransformVersion();
  newParent->SetLocalPosition(Vector3(0, 5, 0));  // a sibling branch
  EXPECT_EQ(grandchild->TransformVersion(), seen);

  child->SetParent(newParent);  // keeps the world pose
  EXPECT_NE(grandchild->TransformVersion(), seen);
  EXPECT_NEAR(grandchild->Position().x, 1.f, 1e-5f);
  seen = grandchild->TransformVersion();
  oldParent->SetLocalRotation(Math::Euler(Vector3(0, 90, 0)));  // no longer above it
  EXPECT_EQ(grandchild->TransformVersion(), seen);
  newParent->SetLocalScale(Vector3(2));
  EXPECT_NE(grandchild->TransformVersion(), seen);
  // The cached world matrix follows the new chain (the position is worked out along it afresh).
  const Vector3 p = grandchild->Position();
  EXPECT_NEAR(p.y, -5.f, 1e-5f) << "5 m under the doubled parent at y 5";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(grandchild->LocalToWorld()[3][i], p[i], 1e-5f) << "axis " << i;

  // The version never comes back to a value it had, whatever the order of changes.
  const uint64_t before = grandchild->TransformVersion();
  child->SetParent(nullptr);
  child->SetParent(newParent, false);
  EXPECT_GT(grandchild->TransformVersion(), before);
}

TEST(TransformVersion, WatchedCountMovesOnlyForChangesReachingAWatchedObject) {
  World world;
  SceneObject* holder = world.CreateObject("holder");
  SceneObject* watched = world.CreateObject("watched", holder);
  SceneObject* bystander = world.CreateObject("bystander");
  watched->WatchTransform();

  uint64_t count = SceneObject::WatchedChangeCount();
  bystander->SetLocalPosition(Vector3(3, 0, 0));
  bystander->SetLayer(4);
  EXPECT_EQ(SceneObject::WatchedChangeCount(), count) << "nothing watched moved";
  holder->SetLocalPosition(Vector3(0, 0, 1));
  EXPECT_GT(SceneObject::WatchedChangeCount(), count) << "an ancestor moved it";
  count = SceneObject::WatchedChangeCount();
  watched->SetLayer(3);
  EXPECT_GT(SceneObject::WatchedChangeCount(), count);
  count = SceneObject::WatchedChangeCount();
  bystander->SetParent(watched);  // a child of a watched object is not watched by that
  EXPECT_EQ(SceneObject::WatchedChangeCount(), count);
  watched->SetParent(world.CreateObject("elsewhere"));
  EXPECT_GT(SceneObject::WatchedChangeCount(), count);
}

}  // namespace
}  // namespace Korvane

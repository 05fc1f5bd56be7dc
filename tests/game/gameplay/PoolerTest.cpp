/*
 * Runs BasePooler against a prefab whose builder counts its own runs, so each test can tell an
 * object served from the free list from one that made the pool grow. MakePool wires a pool and
 * returns it with its first batch already built. The tests then take, return or destroy objects
 * and compare the free list, the used list and the build count.
 */
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Prefab.h"
#include "game/gameplay/BasePooler.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmo {
namespace {

using engine::GameObject;
using engine::Vec3;

// Two empty behaviours that differ only in type, so a template can be valid in itself and still
// carry the wrong component for a BasePooler<PoolItem>.
struct PoolItem : engine::Behaviour {};
struct OtherItem : engine::Behaviour {};

class PoolerTest : public testing_support::EngineFixture {
 protected:
  int built = 0;

  // The builder captures this to count, so the prefab must not be run after the fixture is gone.
  std::shared_ptr<engine::Prefab> ItemPrefab() {
    return std::make_shared<engine::Prefab>("Test/PoolItem", [this](engine::Transform* parent) {
      ++built;
      GameObject* go = GameObject::Create("PoolItem", parent);
      go->AddComponent<PoolItem>();
      return go;
    });
  }

  BasePooler<PoolItem>* MakePool(int size, std::shared_ptr<engine::Prefab> prefab) {
    // The scope stays open until the function returns, so the pool's start-up sees the prefab and
    // size assigned below. Without it the component could start with both still unset.
    engine::BuildScope scope;
    auto* pool = GameObject::Create("Pool")->AddComponent<BasePooler<PoolItem>>();
    pool->m_prefab = std::move(prefab);
    pool->m_size = size;
    return pool;
  }
};

TEST_F(PoolerTest, CreatesOneBatchOfInactiveChildrenAndGrowsByBatches) {
  auto* pool = MakePool(10, ItemPrefab());
  EXPECT_EQ(built, 10);
  ASSERT_EQ(pool->m_freeList.size(), 10u);
  for (const auto& item : pool->m_freeList) {
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(item->transform()->parent(), pool->transform());
  }

  // Ten requests use up the first batch without building. The eleventh builds another ten and
  // takes one of them, which leaves nine free and eleven in use.
  std::vector<PoolItem*> handed;
  for (int i = 0; i < 10; ++i) handed.push_back(pool->GetObject());
  EXPECT_EQ(built, 10);
  EXPECT_TRUE(pool->m_freeList.empty());
  EXPECT_FALSE(handed.back()->gameObject()->activeSelf());  // the caller activates it

  PoolItem* eleventh = pool->GetObject();
  ASSERT_NE(eleventh, nullptr);
  EXPECT_EQ(built, 20);
  EXPECT_EQ(pool->m_freeList.size(), 9u);
  EXPECT_EQ(pool->GetAllUsedObjects().size(), 11u);
}

TEST_F(PoolerTest, AReturnedObjectIsResetAndHandedOutNext) {
  auto* pool = MakePool(3, ItemPrefab());
  GameObject* elsewhere = GameObject::Create("Table");
  PoolItem* item = pool->GetObject();
  item->gameObject()->SetActive(true);
  item->transform()->SetParent(elsewhere->transform());
  item->transform()->SetLocalPosition(Vec3(4, 5, 0));

  pool->ReturnObject(item);
  EXPECT_FALSE(item->gameObject()->activeSelf());
  EXPECT_EQ(item->transform()->parent(), pool->transform());
  EXPECT_EQ(item->transform()->localPosition(), Vec3(0, 0, 0));
  EXPECT_TRUE(pool->GetAllUsedObjects().empty());
  // Two other items are free at this point, so getting this one back shows that a returned object
  // goes to the head of the line.
  EXPECT_EQ(pool->GetObject(), item);
  EXPECT_EQ(built, 3);
}

TEST_F(PoolerTest, ReturningTwiceOrAStrangerWarnsAndChangesNothing) {
  testing_support::LogCapture log;
  auto* pool = MakePool(2, ItemPrefab());
  PoolItem* item = pool->GetObject();
  pool->ReturnObject(item);
  pool->ReturnObject(item);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Already returned PoolItem"), 1);
  EXPECT_EQ(pool->m_freeList.size(), 2u);

  // The stranger has the right component but did not come from this pool. It is refused by
  // membership, not by type, and keeps its null parent.
  auto* stranger = GameObject::Create("Stranger")->AddComponent<PoolItem>();
  pool->ReturnObject(stranger);
  pool->ReturnObject(nullptr);
  EXPECT_EQ(log.Count("Already returned Stranger"), 1);
  EXPECT_EQ(log.Count("Already returned null"), 1);
  EXPECT_EQ(stranger->transform()->parent(), nullptr);
  EXPECT_EQ(pool->m_freeList.size(), 2u);
}

TEST_F(PoolerTest, BadTemplatesGiveNothingAndAZeroBatchStillGrows) {
  testing_support::LogCapture log;
  auto* noTemplate = MakePool(4, nullptr);
  EXPECT_EQ(noTemplate->GetObject(), nullptr);

  auto wrong = std::make_shared<engine::Prefab>("Test/Other", [](engine::Transform* parent) {
    GameObject* go = GameObject::Create("Other", parent);
    go->AddComponent<OtherItem>();
    return go;
  });
  auto* wrongPool = MakePool(4, wrong);
  EXPECT_EQ(wrongPool->GetObject(), nullptr);
  // Objects built without the wanted component do not stay behind as children of the pool.
  EXPECT_EQ(wrongPool->transform()->childCount(), 0);
  EXPECT_GE(log.Count(engine::LogLevel::Warning, "carries no"), 1);

  // A size of zero builds nothing up front, yet the first request still builds one object instead
  // of returning null.
  auto* empty = MakePool(0, ItemPrefab());
  EXPECT_EQ(built, 0);
  EXPECT_NE(empty->GetObject(), nullptr);
  EXPECT_EQ(built, 1);
}

// One used and one free object are destroyed without telling the pool. The next request must skip
// the dead free entry and build a second batch of two, so the count goes from 2 to 4.
TEST_F(PoolerTest, ObjectsDestroyedElsewhereAreForgotten) {
  auto* pool = MakePool(2, ItemPrefab());
  PoolItem* used = pool->GetObject();
  engine::DestroyImmediate(used->gameObject());
  engine::DestroyImmediate(pool->m_freeList.front()->gameObject());
  EXPECT_TRUE(pool->GetAllUsedObjects().empty());
  EXPECT_NE(pool->GetObject(), nullptr);
  EXPECT_EQ(built, 4);  // the lost free one made the pool grow
}

}  // namespace
}  // namespace Velmo

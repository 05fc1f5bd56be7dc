#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Seams.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Velmo::test {
namespace {

// The interface comes second, so reaching it moves the pointer: a seam that
// kept the component's address would call through the wrong object.
class Zoom : public engine::Behaviour, public ICameraZoom {
 public:
  float size = 0;
  void ChangeCameraFov(float newFov) override { size = newFov; }
};

// A seam is made only from a class that answers it: a bare component, or an
// unrelated interface, is refused when the code is compiled.
static_assert(std::is_constructible_v<SeamRef<ICameraZoom>, Zoom*>);
static_assert(std::is_constructible_v<SeamRef<ICameraZoom>, engine::Ref<Zoom>>);
static_assert(!std::is_constructible_v<SeamRef<ICameraZoom>, engine::Component*>);
static_assert(!std::is_constructible_v<SeamRef<ICameraZoom>, engine::Ref<engine::Component>>);
static_assert(!std::is_constructible_v<SeamRef<IGameStory>, Zoom*>);

using SeamsTest = testing_support::EngineFixture;

TEST_F(SeamsTest, ASeamReachesItsComponentThroughTheInterfaceUntilTheComponentIsDestroyed) {
  Zoom* zoom = engine::GameObject::Create("Camera")->AddComponent<Zoom>();
  const SeamRef<ICameraZoom> fromPointer = zoom;
  const SeamRef<ICameraZoom> fromRef = engine::Ref<Zoom>(zoom);
  const SeamRef<ICameraZoom> copy = fromPointer;
  for (const SeamRef<ICameraZoom>* seam : {&fromPointer, &fromRef, &copy}) {
    ASSERT_TRUE(*seam);
    EXPECT_EQ(seam->get(), static_cast<ICameraZoom*>(zoom));
  }
  fromRef->ChangeCameraFov(3.5f);
  EXPECT_EQ(zoom->size, 3.5f);

  engine::DestroyImmediate(zoom->gameObject());
  for (const SeamRef<ICameraZoom>* seam : {&fromPointer, &fromRef, &copy}) {
    EXPECT_FALSE(*seam);
    EXPECT_EQ(seam->get(), nullptr);
  }
}

TEST_F(SeamsTest, AnUnwiredSeamReadsAsNull) {
  const SeamRef<IGameTutorial> unset;
  const SeamRef<IGameTutorial> null = nullptr;
  const SeamRef<ICameraZoom> fromNullPointer = static_cast<Zoom*>(nullptr);
  EXPECT_EQ(unset.get(), nullptr);
  EXPECT_EQ(null.get(), nullptr);
  EXPECT_FALSE(fromNullPointer);
}

}  // namespace
}  // namespace Velmo::test

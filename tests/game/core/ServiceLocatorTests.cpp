/*
 * Checks the registry that maps an interface type to one live object. A small level with two
 * components is built, registered, looked up and torn down, with the calls going through the
 * interface that ServiceLocator::Instance() returns and the count read from the component itself.
 * The tests rely on two orders: the locator must exist before Instance() is asked for, and a level
 * takes its registrations out before its node is destroyed. Other cases break the rules on purpose
 * and pin down the exact error text, or the null result when a registered object has died.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Core::IServiceLocator;
using Corvane::Core::ServiceLocator;
using Corvane::Testing::WorldTest;

namespace Level {

// These interfaces are local to the test. The expected error texts quote their bare names, without
// the Level namespace, so renaming one means changing those texts too.
class IActiveGameZone {
 public:
  virtual ~IActiveGameZone() = default;
  virtual float ZPosition() const = 0;
};
class IDamager {
 public:
  virtual ~IDamager() = default;
  virtual int Damage() const = 0;
};
class ICharacterInfo {
 public:
  virtual ~ICharacterInfo() = default;
  virtual int Health() const = 0;
};

class ActiveGameZone : public Component, public IActiveGameZone {
 public:
  float ZPosition() const override { return 12.0f; }
};
// Several bases, so the interface's address differs from the component's.
class Character : public Component, public IDamager, public ICharacterInfo {
 public:
  int Damage() const override { return 3; }
  int Health() const override { return 100; }
};

}  // namespace Level

namespace {

using Level::IActiveGameZone;
using Level::ICharacterInfo;

// Runs f and returns the text of the E it throws. If nothing is thrown the marker text is
// returned, so the comparison fails with a readable message; an exception of another type passes
// through and fails the test.
template <class E, class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<nothing thrown>";
}

class ServiceLocatorTest : public WorldTest {
 protected:
  // Members are initialised in the order they are declared, so the component exists before the
  // next line asks for the instance. Swapping the two would break that.
  ServiceLocator* locator = world.CreateNode("Services")->AddComponent<ServiceLocator>();
  IServiceLocator* services = ServiceLocator::Instance();

  struct LevelNodes {
    Level::ActiveGameZone* zone;
    Level::Character* character;
  };
  LevelNodes BuildLevel() {
    SceneNode* root = world.CreateNode("Level");
    LevelNodes level{root->AddComponent<Level::ActiveGameZone>(), root->AddComponent<Level::Character>()};
    services->AddService<IActiveGameZone>(level.zone);
    services->AddService<ICharacterInfo>(level.character);
    return level;
  }
  // Both keys are removed while their objects are still alive. The node is destroyed afterwards,
  // and one frame is run to complete the destruction.
  void DisposeLevel(LevelNodes level) {
    services->RemoveService<IActiveGameZone>();
    services->RemoveService<ICharacterInfo>();
    world.Destroy(level.zone->Node());
    Frames(1);
  }
};

TEST_F(ServiceLocatorTest, LevelAfterLevelKeepsExactlyTwoRegistrations) {
  ASSERT_EQ(services, static_cast<IServiceLocator*>(locator));
  // A key left behind by one round would make AddService throw in the next, since a duplicate is
  // refused. The count must go from 2 to 0 each time.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    LevelNodes level = BuildLevel();
    EXPECT_EQ(locator->Count(), 2);
    // The cast yields the address of the interface part of the object, which is the pointer the
    // registry has to hand back.
    EXPECT_EQ(services->GetService<IActiveGameZone>(), static_cast<IActiveGameZone*>(level.zone));
    ICharacterInfo* info = services->GetService<ICharacterInfo>();
    EXPECT_EQ(info, static_cast<ICharacterInfo*>(level.character));
    EXPECT_EQ(info->Health(), 100);
    EXPECT_NO_THROW(DisposeLevel(level));
    EXPECT_EQ(locator->Count(), 0);
  }
}

TEST_F(ServiceLocatorTest, MisuseRaisesTheRegistrysErrors) {
  LevelNodes level = BuildLevel();
  // A different object under a key already in use: the refusal depends on the key, not on the
  // object.
  Level::ActiveGameZone* otherZone = world.CreateNode("Other")->AddComponent<Level::ActiveGameZone>();
  EXPECT_EQ(MessageOf<ArgumentError>([&] { services->AddService<IActiveGameZone>(otherZone); }),
            "The passed service <color=magenta>\"IActiveGameZone\"</color> is registered");
  EXPECT_EQ(services->GetService<IActiveGameZone>(), static_cast<IActiveGameZone*>(level.zone))
      << "the first registration stays";

  // The first removal succeeds. From then on removing and requesting both fail, each with its own
  // message.
  services->RemoveService<ICharacterInfo>();
  EXPECT_EQ(MessageOf<KeyNotFoundError>([&] { services->RemoveService<ICharacterInfo>(); }),
            "The passed service is not registered");
  EXPECT_EQ(MessageOf<KeyNotFoundError>([&] { services->GetService<ICharacterInfo>(); }),
            "The requested service <color=magenta>\"ICharacterInfo\"</color> is not registered");
}

TEST_F(ServiceLocatorTest, TheKeyIsTheTypeArgumentNotTheObjectsClass) {
  LevelNodes level = BuildLevel();
  // The character was registered as ICharacterInfo, so neither its own class nor its other base
  // finds it.
  EXPECT_THROW(services->GetService<Level::Character>(), KeyNotFoundError);
  EXPECT_THROW(services->GetService<Level::IDamager>(), KeyNotFoundError);
  // The same object may stand under a second key, which makes three registrations. Reading 3 from
  // Damage() shows that the pointer leads to the IDamager part and not to another base.
  services->AddService<Level::IDamager>(level.character);
  EXPECT_EQ(services->GetService<Level::IDamager>()->Damage(), 3);
  EXPECT_EQ(locator->Count(), 3);
}

TEST_F(ServiceLocatorTest, ARegisteredComponentThatIsDestroyedReadsAsMissing) {
  LevelNodes level = BuildLevel();
  // The node goes without RemoveService, so the key stays behind. A lookup then gives null instead
  // of throwing, and the key can still be removed normally.
  world.Destroy(level.zone->Node());
  Frames(1);
  EXPECT_EQ(services->GetService<IActiveGameZone>(), nullptr);
  EXPECT_NO_THROW(services->RemoveService<IActiveGameZone>());
}

TEST_F(ServiceLocatorTest, WithoutARegistryInTheSceneThereIsNoInstance) {
  world.Destroy(locator->Node());
  Frames(1);
  EXPECT_EQ(ServiceLocator::Instance(), nullptr);
}

}  // namespace

// Lookups by type: a component's own type, its bases and the interfaces it implements, first
// match in the order the components were added, whatever was asked before.
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine_system.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// Not derived from Component, so finding it by type means crossing from one base of the object to
// another.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

// Implements no interface and is added first, so a lookup that just returned the first component
// would be caught.
class Plain : public Component {};
// The interface second, so it sits at an offset from the component.
class Greeter : public Component, public IGreeter {
public:
    int Greet() const override { return value; }
    int value = 7;
};
// Returns 70 where Greeter returns 7, which shows which object answered.
class LoudGreeter final : public Greeter {
public:
    int Greet() const override { return value * 10; }
};

// Never added itself; it is there to be asked for as a base.
class SystemBase : public IEngineSystem {};
class SystemA final : public SystemBase {};
class SystemB final : public SystemBase {};

using ComponentLookup = Testing::EngineFixture;

TEST_F(ComponentLookup, OwnTypeBasesAndInterfacesFindTheFirstMatchInOrder) {
    GameObject& object = GetEngine().CreateGameObject("object");
    Plain& plain = object.AddComponent<Plain>();
    LoudGreeter& loud = object.AddComponent<LoudGreeter>();
    Greeter& greeter = object.AddComponent<Greeter>();

    // Asked twice, so the second answer comes from what the first one learnt.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(object.GetComponent<Plain>(), &plain);
        EXPECT_EQ(object.GetComponent<Greeter>(), &loud) << "the derived one was added first";
        EXPECT_EQ(object.GetComponent<LoudGreeter>(), &loud);
        IGreeter* asInterface = object.GetComponent<IGreeter>();
        // The cast moves the pointer to the interface part of the object. Handing back the
        // component's own address would fail here, and calling Greet through it would be
        // undefined.
        ASSERT_EQ(asInterface, static_cast<IGreeter*>(&loud));
        EXPECT_EQ(asInterface->Greet(), 70);
        EXPECT_EQ(object.GetComponents<IGreeter>().size(), 2u);
        EXPECT_EQ(object.GetComponents<IGreeter>()[1], static_cast<IGreeter*>(&greeter));
        // Every component matches Component, so the first one added answers.
        EXPECT_EQ(object.GetComponent<Component>(), &plain);
        EXPECT_EQ(plain.As<IGreeter>(), nullptr);
        EXPECT_EQ(greeter.As<IGreeter>()->Greet(), 7);
        EXPECT_EQ(std::as_const(greeter).As<Component>(), &greeter);
        // A miss is asked for twice as well, so a remembered miss is covered too.
        EXPECT_EQ(object.GetComponent<RectTransform>(), nullptr);
    }

    // A destroyed component is skipped; the next match answers.
    Destroy(loud);
    // Destruction takes effect when the frame ends, so the lookups must wait for this step.
    Step();
    EXPECT_EQ(object.GetComponent<Greeter>(), &greeter);
    // The remaining Greeter is a base of the type asked for, not a match for it.
    EXPECT_EQ(object.GetComponent<LoudGreeter>(), nullptr);
    EXPECT_EQ(object.GetComponent<IGreeter>(), static_cast<IGreeter*>(&greeter));
}

TEST_F(ComponentLookup, TheRectTransformKeptByItsObjectGoesWithItsComponent) {
    GameObject& element = GetEngine().CreateGameObject("element");
    element.AddComponent<Plain>();
    RectTransform& first = element.AddComponent<RectTransform>();
    EXPECT_EQ(element.GetComponent<RectTransform>(), &first);
    EXPECT_EQ(first.GetComponent<RectTransform>(), &first);

    Destroy(first);
    EXPECT_EQ(element.GetComponent<RectTransform>(), &first) << "until the end of the frame";
    Step();
    EXPECT_EQ(element.GetComponent<RectTransform>(), nullptr);
    // A new component must replace the forgotten one, although the last answer was null.
    RectTransform& second = element.AddComponent<RectTransform>();
    EXPECT_EQ(element.GetComponent<RectTransform>(), &second);
    // The search includes the object it starts from.
    EXPECT_EQ(element.FindInChildren<RectTransform>(), &second);
}

TEST_F(ComponentLookup, SystemsAreFoundByTheirOwnTypeOrABase) {
    // Asked before anything is added, so this miss must not stick once the systems exist.
    EXPECT_EQ(GetEngine().GetSystem<SystemA>(), nullptr);
    // B goes in before A, so the lookup by base shows that order of adding decides.
    SystemB& b = GetEngine().AddSystem<SystemB>();
    SystemA& a = GetEngine().AddSystem<SystemA>();
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(GetEngine().GetSystem<SystemA>(), &a);
        EXPECT_EQ(GetEngine().GetSystem<SystemB>(), &b);
        EXPECT_EQ(GetEngine().GetSystem<SystemBase>(), &b) << "the first added";
    }
}

} // namespace
} // namespace Tovel::Engine

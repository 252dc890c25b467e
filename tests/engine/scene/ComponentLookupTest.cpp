// Component look-up by C++ type: concrete classes, base classes and interfaces that do not derive from
// Component all answer as a cast would, and the answers each class remembers never leak to another
// class, whichever is asked first.
#include <gtest/gtest.h>

#include "engine/scene/ComponentKind.hpp"
#include "tests/support/Harness.hpp"

namespace {

// An interface as the game's tappable and movable things are: no Component in its bases.
struct Pokeable {
    virtual ~Pokeable() = default;
    virtual int Poke() = 0;
};
struct Base : engine::Component {};
struct Plain : Base {};
// The interface second among the bases, so that the cast has to move the pointer.
struct Poked : Base, Pokeable {
    int Poke() override { return 7; }
};
struct Other : engine::Component, Pokeable {
    int Poke() override { return 9; }
};

TEST(ComponentLookup, FindsByConcreteTypeBaseAndInterfaceInComponentOrder) {
    engine::test::Harness h;
    engine::Entity& e = h.scene().CreateEntity("E");
    Plain& plain = e.AddComponent<Plain>();
    Poked& poked = e.AddComponent<Poked>();
    Other& other = e.AddComponent<Other>();
    engine::Entity& bare = h.scene().CreateEntity("Bare");
    bare.AddComponent<Plain>();

    // Twice each: the first answers come from casts, the second from what the classes remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(e.GetComponent<Plain>(), &plain);
        EXPECT_EQ(e.GetComponent<Poked>(), &poked);
        EXPECT_EQ(e.GetComponent<Base>(), static_cast<Base*>(&plain));
        EXPECT_EQ(e.GetComponents<Base>(), (std::vector<Base*>{&plain, &poked}));
        ASSERT_NE(e.GetComponent<Pokeable>(), nullptr);
        EXPECT_EQ(e.GetComponent<Pokeable>()->Poke(), 7);
        EXPECT_EQ(e.GetComponent<Pokeable>(), dynamic_cast<Pokeable*>(static_cast<engine::Component*>(&poked)));
        std::vector<Pokeable*> pokeables = e.GetComponents<Pokeable>();
        ASSERT_EQ(pokeables.size(), 2u);
        EXPECT_EQ(pokeables[1]->Poke(), 9);
        EXPECT_EQ(e.GetComponent<Other>(), &other);
        EXPECT_EQ(e.GetComponent<const Other>(), &other);
        EXPECT_EQ(bare.GetComponent<Pokeable>(), nullptr);
        EXPECT_EQ(bare.GetComponent<Poked>(), nullptr);
        EXPECT_EQ(bare.GetComponent<engine::Component>(), bare.components()[0].get());
    }
    EXPECT_EQ(&engine::ComponentKind::Of(plain), &engine::ComponentKind::Of(*bare.components()[0]));
    EXPECT_NE(&engine::ComponentKind::Of(plain), &engine::ComponentKind::Of(poked));
}

}  // namespace

/*
 * Checks two unrelated helpers without an engine: a seeded random generator, and a registry that
 * calls member functions by name. The generator must repeat itself from the same seed and respect
 * the ends of its ranges. The registry must call what was registered, in the order asked, and pass
 * over other names.
 */
#include "engine/core/call_registry.h"
#include "engine/core/random.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel::Engine {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
    }
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int value = a.Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3) << "the maximum is excluded";
        ++seen[static_cast<std::size_t>(value)];
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    for (int count : seen) {
        // 3000 draws over three values average 1000 each, so 800 leaves room for chance, and the
        // fixed seed makes the result repeatable.
        EXPECT_GT(count, 800);
    }
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    // The width of this range, 4294967295, does not fit a signed int, so the arithmetic behind it
    // must not be done in one.
    EXPECT_LT(a.Range(-2147483647 - 1, 2147483647), 2147483647) << "the full int span";
    a.SetSeed(7);
    b.SetSeed(7);
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(a.GetSeed(), 7u);
}

class Base {
public:
    void Shared() { calls.push_back("Shared"); }
    std::vector<std::string> calls;
};

class Target : public Base {
public:
    void UpdateSaveDatas() { calls.push_back("UpdateSaveDatas"); }
    bool Check() const {
        ++checks;
        return true;
    }
    // An ordinary public method that is left out of the registry, so calling it by name must fail.
    void Hidden() { calls.push_back("Hidden"); }
    // Mutable because Check is const and still has to count its calls.
    mutable int checks = 0;

    static const CallRegistry<Target>& GetCallRegistry() {
        // Built on the first call and shared by every Target afterwards.
        static const CallRegistry<Target> registry =
            CallRegistry<Target>()
                .Register("UpdateSaveDatas", &Target::UpdateSaveDatas)
                .Register("Shared", &Base::Shared)
                .Register("Check", &Target::Check);
        return registry;
    }
};

TEST(CallRegistry, CallsRegisteredNamesInOrderAndSkipsOthersSilently) {
    Target target;
    const std::vector<std::string> names{"Shared", "Nope",  "UpdateSaveDatas",
                                         "Hidden", "Check", "Shared"};
    CallReflectionFunctions(target, names);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Shared", "UpdateSaveDatas", "Shared"}));
    EXPECT_EQ(target.checks, 1);
    EXPECT_FALSE(Target::GetCallRegistry().Call(target, "Hidden"))
        << "not registered, not reachable";
    EXPECT_TRUE(Target::GetCallRegistry().Call(target, "Shared"));
    EXPECT_TRUE(Target::GetCallRegistry().Has("Check"));
}

} // namespace
} // namespace Tovel::Engine

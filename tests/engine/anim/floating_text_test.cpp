/*
 * Checks the pool of floating texts by itself: Spawn adds a text, Update ages it, lifts it, fades
 * it and removes it once its duration is over. Other tests cover a full pool, a pool without room
 * and a duration of zero.
 */
#include "engine/anim/floating_text.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(FloatingTextPool, TextsRiseFadeAndExpire) {
    FloatingTextStyle style;
    style.duration = 1.0f;
    style.riseHeight = 2.0f;
    style.fadeStart = 0.5f;
    FloatingTextPool pool(4, style);
    pool.Spawn({1, 0, 1}, 250, 3);
    ASSERT_EQ(pool.Texts().size(), 1u);
    EXPECT_EQ(pool.Texts()[0].value, 250u);
    EXPECT_EQ(pool.Texts()[0].iconId, 3);
    EXPECT_EQ(pool.Texts()[0].position, (Vector3{1, 0, 1}));
    EXPECT_EQ(pool.Texts()[0].color.a, 1.0f);

    pool.Update(0.5f);
    const FloatingText& half = pool.Texts()[0];
    EXPECT_NEAR(half.position.y, 1.5f, 1e-5f); // eases out: three quarters of the rise
    EXPECT_EQ(half.position.x, 1.0f);
    EXPECT_EQ(half.color.a, 1.0f);
    // At 0.75 the text is half way through its fade from 0.5 to 1.0, so half the alpha is left.
    pool.Update(0.25f);
    EXPECT_NEAR(pool.Texts()[0].color.a, 0.5f, 1e-5f);
    // Reaching the duration exactly is enough to remove the text.
    pool.Update(0.25f);
    EXPECT_TRUE(pool.Texts().empty());
}

TEST(FloatingTextPool, AFullPoolReusesTheOldestText) {
    FloatingTextPool pool(2);
    pool.Spawn({}, 1);
    pool.Update(0.1f);
    pool.Spawn({}, 2);
    // The pool holds two, so the first text makes way and the others stay in order of age.
    pool.Spawn({}, 3);
    ASSERT_EQ(pool.Texts().size(), 2u);
    EXPECT_EQ(pool.Texts()[0].value, 2u);
    EXPECT_EQ(pool.Texts()[1].value, 3u);
    EXPECT_EQ(pool.Texts()[1].iconId, kNoIcon);

    // With no room at all, a spawn is dropped.
    FloatingTextPool none(0);
    none.Spawn({}, 1);
    EXPECT_TRUE(none.Texts().empty());
}

TEST(FloatingTextPool, ZeroDurationTextsVanishAtTheFirstUpdate) {
    FloatingTextStyle style;
    style.duration = 0.0f;
    FloatingTextPool pool(2, style);
    pool.Spawn({}, 5);
    EXPECT_EQ(pool.Texts().size(), 1u);
    // The text can be seen until this update, however short the step.
    pool.Update(0.016f);
    EXPECT_TRUE(pool.Texts().empty());
}

} // namespace
} // namespace Tovel::Engine

/*
 * Checks a set of independent helpers: number mapping, Fibonacci numbers, rotation, colours, a
 * plane mesh, layer masks, modulo, saving a mesh as text and finding children by name. Most are
 * plain functions tested with literal input and results worked out by hand. The cases lean towards
 * the ends of the ranges, such as overflow, zero divisors and empty input, where a helper is
 * expected to return a fixed value and often to log once. Saving works in a temporary folder, and
 * the child search needs an engine to own its objects.
 */
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/util/color_helper.h"
#include "game/util/geometry_helper.h"
#include "game/util/math_helper.h"
#include "game/util/plane_generator.h"
#include "game/util/transform_deep_child_extension.h"
#include "game/util/utils.h"
#include "tests/game/util/comma_decimal_locale.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vector2;
using Engine::Vector3;

TEST(MathHelper, MapBetweenIsTheLineThroughBothEnds) {
    EXPECT_FLOAT_EQ(MathHelper::MapBetween(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathHelper::MapBetween(10, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(MathHelper::MapBetween(0, 0, 10, 100, 200), 100);
    EXPECT_FLOAT_EQ(MathHelper::MapBetween(20, 0, 10, 100, 200), 300) << "not clamped";
    EXPECT_FLOAT_EQ(MathHelper::MapBetween(2, 0, 10, 1, 0), 0.8f) << "reversed range";
}

// Index 0 gives 1, just like 1 and 2, and negative indices give 0. Index 92 is the last whose
// number fits into 64 signed bits.
TEST(MathHelper, Fibonnaci) {
    const std::pair<int, std::int64_t> cases[] = {
        {-5, 0}, {-1, 0},  {0, 1},
        {1, 1},  {2, 1},   {3, 2},
        {6, 8},  {10, 55}, {92, 7540113804746346429},
    };
    for (const auto& [lv, expected] : cases) {
        EXPECT_EQ(MathHelper::Fibonnaci(lv), expected) << lv;
    }
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(MathHelper::Fibonnaci(93), Max) << "saturates instead of wrapping";
    // The largest index must come back with the same limit, without its own arithmetic overflowing
    // on the way.
    EXPECT_EQ(MathHelper::Fibonnaci(std::numeric_limits<int>::max()), Max);
}

TEST(GeometryHelper, RotateIsCounterClockwiseInDegrees) {
    const Vector2 quarter = GeometryHelper::Rotate({1, 0}, 90);
    // A tolerance is needed because the cosine of 90 degrees doesn't come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(quarter.x, 0, 1e-6f);
    EXPECT_NEAR(quarter.y, 1, 1e-6f);
    const Vector2 back = GeometryHelper::Rotate({2, 3}, -180);
    EXPECT_NEAR(back.x, -2, 1e-5f);
    EXPECT_NEAR(back.y, -3, 1e-5f);
    const Vector2 first = GeometryHelper::Rotate({1, 0}, 45);
    // The result is dropped on purpose; the call is here only to show that first doesn't share
    // storage with later results.
    GeometryHelper::Rotate({5, 5}, 10);
    EXPECT_NEAR(first.x, 0.7071068f, 1e-6f) << "a later call does not change an earlier result";
}

TEST(ColorHelper, Brightness) {
    EXPECT_FLOAT_EQ(ColorHelper::GetBrightness(Color::White()), 1.0f);
    EXPECT_FLOAT_EQ(ColorHelper::GetBrightness(Color::Black()), 0.0f);
    EXPECT_FLOAT_EQ(ColorHelper::GetBrightness(Color::Green()), std::sqrt(0.691f));
    EXPECT_FLOAT_EQ(ColorHelper::GetBrightness(Color32{255, 0, 0, 10}), std::sqrt(0.241f));
    EXPECT_FLOAT_EQ(ColorHelper::GetBrightness(Color32{0, 0, 51, 255}), std::sqrt(0.068f * 0.04f));
}

// Each colour channel is subtracted from its maximum, 1 or 255, while alpha is set to that maximum
// whatever the input had.
TEST(ColorHelper, ComplementaryColorsAreOpaque) {
    EXPECT_EQ(ColorHelper::GetComplementaryColor(Color{0.25f, 1.0f, 0.0f, 0.3f}),
              (Color{0.75f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(ColorHelper::GetComplementaryColor(Color32{10, 255, 0, 7}),
              (Color32{245, 0, 255, 255}));
}

// Averages each channel over the four pixels: the only green is 51, so 51 / 4 / 255 = 0.05. The
// pixels are fully transparent, yet they count in full and the result is opaque.
TEST(ColorHelper, DominantColorIsTheMeanOfThePixels) {
    const PixelBuffer image{
        2, 2, {{255, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 51, 255, 0}}};
    const Color mean = ColorHelper::GetDominantColor(image);
    EXPECT_FLOAT_EQ(mean.r, 0.5f);
    EXPECT_FLOAT_EQ(mean.g, 0.05f);
    EXPECT_FLOAT_EQ(mean.b, 0.5f);
    EXPECT_FLOAT_EQ(mean.a, 1.0f);

    LogCapture log;
    // An image without pixels has no mean, so black is returned with a warning instead of dividing
    // by zero.
    EXPECT_EQ(ColorHelper::GetDominantColor(PixelBuffer{}), Color::Black());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Two subdivisions give 3 points along each side, so 9 vertices, and 4 cells of two triangles
// each. The plane is centred on the origin, which puts its corners at -5 and 5.
TEST(PlaneGenerator, TenBySubdividedTwice) {
    const Engine::Mesh mesh = PlaneGenerator::GenerateMesh(10, 2);
    ASSERT_EQ(mesh.vertices.size(), 9u);
    EXPECT_EQ(mesh.TriangleCount(), 8u);
    EXPECT_EQ(mesh.vertices.front(), (Vector3{-5, 0, -5}));
    EXPECT_EQ(mesh.vertices[1], (Vector3{-5, 0, 0})) << "index i * n + j, j along z";
    EXPECT_EQ(mesh.vertices[3], (Vector3{0, 0, -5}));
    EXPECT_EQ(mesh.vertices.back(), (Vector3{5, 0, 5}));
    // Index 5 is 1 * 3 + 2, halfway along x and at the far end of z, hence 0.5 and 1.
    EXPECT_EQ(mesh.uv[5], (Vector2{0.5f, 1.0f}));
    // Both triangles share the diagonal from 0 to 4. The order of the corners decides which side
    // is the front, and this one makes the normals point up.
    const std::vector<std::int32_t> firstCell{0, 1, 4, 0, 4, 3};
    EXPECT_EQ(std::vector<std::int32_t>(mesh.triangles.begin(), mesh.triangles.begin() + 6),
              firstCell);
    ASSERT_EQ(mesh.normals.size(), 9u);
    for (const Vector3& n : mesh.normals) {
        EXPECT_EQ(n, Vector3::Up()) << "faces up";
    }
    for (const std::int32_t index : mesh.triangles) {
        EXPECT_LT(static_cast<std::size_t>(index), mesh.vertices.size());
    }
}

TEST(PlaneGenerator, SubdivisionsThatCannotMakeAPlaneGiveAnEmptyMesh) {
    for (const int subdivisions : {0, -3, 50000}) {
        LogCapture log;
        const Engine::Mesh mesh = PlaneGenerator::GenerateMesh(10, subdivisions);
        EXPECT_TRUE(mesh.vertices.empty()) << subdivisions;
        EXPECT_TRUE(mesh.triangles.empty()) << subdivisions;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << subdivisions;
    }
}

TEST(Utils, ContainsTestsTheLayerBit) {
    // Layer 31 is the sign bit, so this mask is a negative number and must still work.
    const std::int32_t mask = (1 << 0) | (1 << 5) | static_cast<std::int32_t>(1u << 31);
    EXPECT_TRUE(Helpers::Utils::Contains(mask, 0));
    EXPECT_TRUE(Helpers::Utils::Contains(mask, 5));
    EXPECT_TRUE(Helpers::Utils::Contains(mask, 31));
    EXPECT_FALSE(Helpers::Utils::Contains(mask, 4));
    // The mask has all bits set, so a false here comes from the layer number alone: 32 and -1 lie
    // outside the mask, and shifting by them would be undefined.
    EXPECT_FALSE(Helpers::Utils::Contains(-1, 32));
    EXPECT_FALSE(Helpers::Utils::Contains(-1, -1));
}

// The result takes the sign of the divisor: -1 mod 5 is (-1 + 5) % 5 = 4, and 5 mod -3 is (2 - 3)
// % -3 = -1. The smallest int by -1 has its own case, because that quotient doesn't fit an int and
// the plain % would be undefined.
TEST(Utils, ModMatchesTheFormulaWithoutOverflow) {
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        int x, m, expected;
    };
    const Case cases[] = {
        {-1, 5, 4},        {7, 5, 2},          {-10, 5, 0},         {0, 3, 0},
        {5, -3, -1},       {-5, -3, -2},       {Min, -1, 0},        {Min, 1, 0},
        {Max, Max - 1, 1}, {-1, Max, Max - 1}, {Min, Max, Max - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helpers::Utils::Mod(c.x, c.m), c.expected) << c.x << " mod " << c.m;
    }
    LogCapture log;
    // A zero divisor gives 0 and one logged error instead of stopping the program.
    EXPECT_EQ(Helpers::Utils::Mod(7, 0), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

class SaveMeshTest : public ::testing::Test {
protected:
    // Saves and reads the raw file back, so the tests compare the text itself. Both steps are
    // checked here, which lets the tests compare the returned text directly.
    std::string Saved(const Engine::Mesh& mesh) {
        EXPECT_TRUE(Helpers::Utils::SaveMeshInFile(mesh, m_file));
        std::string text;
        EXPECT_TRUE(Engine::ReadWholeFile(m_file, text));
        return text;
    }

    Testing::TempFolder m_folder;
    // Built from m_folder, so it has to stay declared after it; members are initialised in that
    // order.
    std::filesystem::path m_file = m_folder / "plane.off";
};

// After the word OFF come the counts: 3 vertices, 2 triangles and 6, three for each triangle. Each
// triangle line starts with its number of corners.
TEST_F(SaveMeshTest, WritesOffTextWithPointsWhateverTheLocale) {
    Engine::Mesh mesh;
    mesh.vertices = {{-0.5f, 0, 1.25f}, {2, -3, 0.1f}, {1e-5f, 4, 5}};
    mesh.triangles = {0, 1, 2, 2, 1, 0};
    const std::string expected = "OFF\n"
                                 "3 2 6\n"
                                 "-0.5 0 1.25\n"
                                 "2 -3 0.1\n"
                                 "1e-05 4 5\n"
                                 "3 0 1 2\n"
                                 "3 2 1 0\n";
    EXPECT_EQ(Saved(mesh), expected);
    // Created after the first save, so the same mesh is written once under each locale and has to
    // give identical text.
    const Testing::CommaDecimalLocale comma;
    EXPECT_EQ(Saved(mesh), expected);
}

TEST_F(SaveMeshTest, OverwritesTheFileAndReportsFailure) {
    // Longer than the text that replaces it, so anything left of the old content would show up at
    // the end of the file.
    ASSERT_TRUE(Engine::WriteFileAtomically(m_file, "old content that is longer than the mesh"));
    EXPECT_EQ(Saved(Engine::Mesh{}), "OFF\n0 0 0\n");

    LogCapture log;
    // m_file is a regular file by now, so a path beneath it can't be created and saving has to
    // fail.
    EXPECT_FALSE(Helpers::Utils::SaveMeshInFile(Engine::Mesh{}, m_file / "below"));
    EXPECT_TRUE(log.Contains("SaveMeshInFile", LogLevel::Error));
}

class DeepChildTest : public Testing::EngineFixture {};

TEST_F(DeepChildTest, BreadthFirstIncludesTheParentDepthFirstOnlyDescendants) {
    // root
    //   a
    //     target (deep)
    //   b
    //     c
    //   target (shallow)
    Engine::Engine& engine = GetEngine();
    Engine::GameObject& root = engine.CreateGameObject("root");
    Engine::GameObject& a = engine.CreateGameObject("a", &root);
    // Created before the shallow one and under the first child, so a depth-first search meets it
    // first, while a level-by-level search finds the direct child of root.
    Engine::GameObject& deep = engine.CreateGameObject("target", &a);
    Engine::GameObject& b = engine.CreateGameObject("b", &root);
    engine.CreateGameObject("c", &b);
    Engine::GameObject& shallow = engine.CreateGameObject("target", &root);

    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root, "target"), &shallow);
    EXPECT_EQ(TransformDeepChildExtension::FindDeeperChild(root, "target"), &deep);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root, "root"), &root);
    // The starting object itself is no candidate here, whereas the breadth-first search above
    // accepts it.
    EXPECT_EQ(TransformDeepChildExtension::FindDeeperChild(root, "root"), nullptr);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root, "missing"), nullptr);
}

} // namespace
} // namespace Tovel

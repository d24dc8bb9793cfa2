/*
 * Checks a palette of named colours that can be reached both as constants and as a table. The
 * table is tested for order, opacity and spelling, then a sample of constants is compared with
 * expected values, and the same sample is looked up in the table by name. Synonyms and the alpha
 * helper come last.
 */
#include "game/ui/extended_color.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace Tovel::UI {
namespace {

// Divides as floats; with integers 196 / 255 would be 0. Alpha is fully opaque.
Engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

TEST(ExtendedColor, PaletteHoldsItsColoursInDeclaredOrder) {
    const auto all = ExtendedColor::All();
    // Two colours of the game's own come first, then 140 keywords at indices 2 to 141. The order
    // check starts at 3 so that neither of the first two is compared.
    ASSERT_EQ(all.size(), 142u);
    EXPECT_EQ(all[0].name, "QuarlYellow");
    EXPECT_EQ(all[1].name, "BestRed");
    EXPECT_EQ(all[2].name, "AliceBlue");
    EXPECT_EQ(all[141].name, "YellowGreen");
    // The keywords come in the standard's alphabetical order (compared without case).
    for (std::size_t i = 3; i < all.size(); ++i) {
        std::string previous(all[i - 1].name);
        std::string current(all[i].name);
        for (std::string* s : {&previous, &current}) {
            for (char& c : *s) {
                // tolower is undefined for negative values, which a plain char may hold, hence the
                // cast to unsigned char first.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        // Strictly less, so a keyword listed twice fails as well.
        EXPECT_LT(previous, current) << i;
    }
    for (const auto& named : all) {
        EXPECT_EQ(named.color.a, 1.0f) << named.name;
        // The palette spells these names with "Gray".
        EXPECT_EQ(std::string(named.name).find("Grey"), std::string::npos) << named.name;
    }
}

TEST(ExtendedColor, SpotValuesAndSpellings) {
    const struct {
        const char* name;
        Engine::Color expected;
        Engine::Color actual;
    } cases[] = {
        {"QuarlYellow", Rgb(255, 196, 0), ExtendedColor::QuarlYellow},
        {"BestRed", Rgb(255, 24, 0), ExtendedColor::BestRed},
        {"AliceBlue", Rgb(240, 248, 255), ExtendedColor::AliceBlue},
        {"Aquamarine", Rgb(127, 255, 212), ExtendedColor::Aquamarine},
        {"Coral", Rgb(255, 127, 80), ExtendedColor::Coral},
        {"DarkGray", Rgb(169, 169, 169), ExtendedColor::DarkGray},
        {"Gray", Rgb(128, 128, 128), ExtendedColor::Gray},
        {"Green", Rgb(0, 128, 0), ExtendedColor::Green},
        {"Lime", Rgb(0, 255, 0), ExtendedColor::Lime},
        {"LightGoldenodYellow", Rgb(250, 250, 210), ExtendedColor::LightGoldenodYellow},
        {"SteelBlue", Rgb(70, 130, 180), ExtendedColor::SteelBlue},
        {"Burlywood", Rgb(222, 184, 135), ExtendedColor::Burlywood},
        {"Lavenderblush", Rgb(255, 240, 245), ExtendedColor::Lavenderblush},
        {"Mintcream", Rgb(245, 255, 250), ExtendedColor::Mintcream},
        {"Olivedrab", Rgb(107, 142, 35), ExtendedColor::Olivedrab},
        {"Orangered", Rgb(255, 69, 0), ExtendedColor::Orangered},
        {"PaleVioletred", Rgb(219, 112, 147), ExtendedColor::PaleVioletred},
        {"WhiteSmoke", Rgb(245, 245, 245), ExtendedColor::WhiteSmoke},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // The table gives the same colours under the same names.
    for (const auto& c : cases) {
        // Without this flag a name absent from the table would pass unnoticed, because no
        // comparison would run for it.
        bool found = false;
        for (const auto& named : ExtendedColor::All()) {
            if (named.name == c.name) {
                EXPECT_EQ(named.color, c.expected) << c.name;
                found = true;
            }
        }
        EXPECT_TRUE(found) << c.name;
    }
}

TEST(ExtendedColor, SynonymsAndAlphaise) {
    EXPECT_EQ(ExtendedColor::Aqua, ExtendedColor::Cyan);
    EXPECT_EQ(ExtendedColor::Fuchsia, ExtendedColor::Magenta);
    // Alphaise keeps red, green and blue and puts the given alpha in place of the old one.
    EXPECT_EQ(ExtendedColor::Alphaise(ExtendedColor::Red, 0.5f),
              (Engine::Color{1.0f, 0.0f, 0.0f, 0.5f}));
}

} // namespace
} // namespace Tovel::UI

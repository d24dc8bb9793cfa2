/*
 * Provides a fixed palette as compile-time constants, so using a colour costs no lookup and needs
 * no set-up at start. Detail::Rgb8 turns 8-bit channels into the engine's float colour, and
 * ExtendedColor holds one constant for each name. Named and All() offer the same palette as a list
 * for code that has to walk it or show the names, and Alphaise derives a see-through variant from
 * any colour. Nothing here holds state that can change.
 */
#pragma once

#include "engine/math/color.h"

#include <span>
#include <string_view>

namespace Tovel::UI {

namespace Detail {
// An opaque colour from 8-bit channels.
constexpr Engine::Color Rgb8(int r, int g, int b) {
    // Each channel is cast to float before the division, since 196 / 255 in whole numbers would be
    // 0 instead of about 0.769. The range is not checked: a channel of 510 would give 2.0. No
    // gamma conversion takes place, the values are only rescaled. The function stands outside
    // ExtendedColor because a class's own constexpr functions cannot be called in the initialisers
    // of its static constants while the class is still incomplete.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}
} // namespace Detail

// The named colours any component may use: the studio's two own colours, then the web's
// extended colour keywords (the spellings with "grey" left out), alphabetically. Class-wide only.
class ExtendedColor {
public:
    // Deleted so that no object can be made; the class serves purely as a scope for its constants
    // and functions.
    ExtendedColor() = delete;

    // One entry of the list from All(). The name is a view and owns no characters, so it must
    // point at text that outlives the entry, such as a string literal. The colour is held by
    // value.
    struct Named {
        std::string_view name;
        Engine::Color color;
    };

    // Becomes (1.0, 0.769, 0.0, 1.0) as floats. The order of the constants from here on matters,
    // because All() promises the declared order: adding, removing or moving one means keeping that
    // list, and the count in its comment, in step.
    static constexpr Engine::Color QuarlYellow = Detail::Rgb8(255, 196, 0);
    static constexpr Engine::Color BestRed = Detail::Rgb8(255, 24, 0);
    static constexpr Engine::Color AliceBlue = Detail::Rgb8(240, 248, 255);
    static constexpr Engine::Color AntiqueWhite = Detail::Rgb8(250, 235, 215);
    // The same value as Cyan, just as Fuchsia equals Magenta. A search of the palette by colour
    // can therefore match two names, and comparing colours cannot tell which name was used.
    static constexpr Engine::Color Aqua = Detail::Rgb8(0, 255, 255);
    static constexpr Engine::Color Aquamarine = Detail::Rgb8(127, 255, 212);
    // A near-white tint with only red slightly lowered, not a mid blue.
    static constexpr Engine::Color Azure = Detail::Rgb8(240, 255, 255);
    static constexpr Engine::Color Beige = Detail::Rgb8(245, 245, 220);
    static constexpr Engine::Color Bisque = Detail::Rgb8(255, 228, 196);
    // Opaque black with alpha 1, not an empty or invisible colour; use Alphaise to get a
    // see-through one.
    static constexpr Engine::Color Black = Detail::Rgb8(0, 0, 0);
    static constexpr Engine::Color BlanchedAlmond = Detail::Rgb8(255, 235, 205);
    static constexpr Engine::Color Blue = Detail::Rgb8(0, 0, 255);
    static constexpr Engine::Color BlueViolet = Detail::Rgb8(138, 43, 226);
    static constexpr Engine::Color Brown = Detail::Rgb8(165, 42, 42);
    static constexpr Engine::Color Burlywood = Detail::Rgb8(222, 184, 135);
    static constexpr Engine::Color CadetBlue = Detail::Rgb8(95, 158, 160);
    static constexpr Engine::Color Chartreuse = Detail::Rgb8(127, 255, 0);
    static constexpr Engine::Color Chocolate = Detail::Rgb8(210, 105, 30);
    static constexpr Engine::Color Coral = Detail::Rgb8(255, 127, 80);
    static constexpr Engine::Color CornflowerBlue = Detail::Rgb8(100, 149, 237);
    static constexpr Engine::Color Cornsilk = Detail::Rgb8(255, 248, 220);
    static constexpr Engine::Color Crimson = Detail::Rgb8(220, 20, 60);
    static constexpr Engine::Color Cyan = Detail::Rgb8(0, 255, 255);
    // Slightly brighter than Navy, with blue at 139 against 128.
    static constexpr Engine::Color DarkBlue = Detail::Rgb8(0, 0, 139);
    // Slightly brighter than Teal, 139 against 128 in green and blue.
    static constexpr Engine::Color DarkCyan = Detail::Rgb8(0, 139, 139);
    static constexpr Engine::Color DarkGoldenrod = Detail::Rgb8(184, 134, 11);
    // Lighter than Gray in spite of its name, 169 against 128. From dark to light the plain greys
    // run DimGray 105, Gray 128, DarkGray 169, Silver 192, LightGray 211, Gainsboro 220,
    // WhiteSmoke 245.
    static constexpr Engine::Color DarkGray = Detail::Rgb8(169, 169, 169);
    static constexpr Engine::Color DarkGreen = Detail::Rgb8(0, 100, 0);
    static constexpr Engine::Color DarkKhaki = Detail::Rgb8(189, 183, 107);
    // Slightly brighter than Purple, 139 against 128 in red and blue.
    static constexpr Engine::Color DarkMagenta = Detail::Rgb8(139, 0, 139);
    static constexpr Engine::Color DarkOliveGreen = Detail::Rgb8(85, 107, 47);
    static constexpr Engine::Color DarkOrange = Detail::Rgb8(255, 140, 0);
    static constexpr Engine::Color DarkOrchid = Detail::Rgb8(153, 50, 204);
    // Slightly brighter than Maroon, with red at 139 against 128.
    static constexpr Engine::Color DarkRed = Detail::Rgb8(139, 0, 0);
    static constexpr Engine::Color DarkSalmon = Detail::Rgb8(233, 150, 122);
    // Paler than SeaGreen in every channel: (143, 188, 143) against (46, 139, 87).
    static constexpr Engine::Color DarkSeaGreen = Detail::Rgb8(143, 188, 143);
    static constexpr Engine::Color DarkSlateBlue = Detail::Rgb8(72, 61, 139);
    static constexpr Engine::Color DarkSlateGray = Detail::Rgb8(47, 79, 79);
    static constexpr Engine::Color DarkTurquoise = Detail::Rgb8(0, 206, 209);
    static constexpr Engine::Color DarkViolet = Detail::Rgb8(148, 0, 211);
    static constexpr Engine::Color DeepPink = Detail::Rgb8(255, 20, 147);
    static constexpr Engine::Color DeepSkyBlue = Detail::Rgb8(0, 191, 255);
    static constexpr Engine::Color DimGray = Detail::Rgb8(105, 105, 105);
    static constexpr Engine::Color DodgerBlue = Detail::Rgb8(30, 144, 255);
    static constexpr Engine::Color Firebrick = Detail::Rgb8(178, 34, 34);
    static constexpr Engine::Color FloralWhite = Detail::Rgb8(255, 250, 240);
    static constexpr Engine::Color ForestGreen = Detail::Rgb8(34, 139, 34);
    static constexpr Engine::Color Fuchsia = Detail::Rgb8(255, 0, 255);
    static constexpr Engine::Color Gainsboro = Detail::Rgb8(220, 220, 220);
    static constexpr Engine::Color GhostWhite = Detail::Rgb8(248, 248, 255);
    static constexpr Engine::Color Gold = Detail::Rgb8(255, 215, 0);
    static constexpr Engine::Color Goldenrod = Detail::Rgb8(218, 165, 32);
    // 128 / 255 is about 0.502, so a comparison with a float grey of exactly 0.5 fails.
    static constexpr Engine::Color Gray = Detail::Rgb8(128, 128, 128);
    // Half-strength green, as on the web. The full-strength (0, 255, 0) is Lime, so swapping one
    // for the other visibly changes the brightness.
    static constexpr Engine::Color Green = Detail::Rgb8(0, 128, 0);
    static constexpr Engine::Color GreenYellow = Detail::Rgb8(173, 255, 47);
    static constexpr Engine::Color Honeydew = Detail::Rgb8(240, 255, 240);
    static constexpr Engine::Color HotPink = Detail::Rgb8(255, 105, 180);
    static constexpr Engine::Color IndianRed = Detail::Rgb8(205, 92, 92);
    static constexpr Engine::Color Indigo = Detail::Rgb8(75, 0, 130);
    static constexpr Engine::Color Ivory = Detail::Rgb8(255, 255, 240);
    static constexpr Engine::Color Khaki = Detail::Rgb8(240, 230, 140);
    static constexpr Engine::Color Lavender = Detail::Rgb8(230, 230, 250);
    static constexpr Engine::Color Lavenderblush = Detail::Rgb8(255, 240, 245);
    static constexpr Engine::Color LawnGreen = Detail::Rgb8(124, 252, 0);
    static constexpr Engine::Color LemonChiffon = Detail::Rgb8(255, 250, 205);
    static constexpr Engine::Color LightBlue = Detail::Rgb8(173, 216, 230);
    static constexpr Engine::Color LightCoral = Detail::Rgb8(240, 128, 128);
    static constexpr Engine::Color LightCyan = Detail::Rgb8(224, 255, 255);
    static constexpr Engine::Color LightGoldenodYellow = Detail::Rgb8(250, 250, 210);
    static constexpr Engine::Color LightGray = Detail::Rgb8(211, 211, 211);
    static constexpr Engine::Color LightGreen = Detail::Rgb8(144, 238, 144);
    // A little deeper than Pink, which has 192 and 203 where this has 182 and 193.
    static constexpr Engine::Color LightPink = Detail::Rgb8(255, 182, 193);
    static constexpr Engine::Color LightSalmon = Detail::Rgb8(255, 160, 122);
    static constexpr Engine::Color LightSeaGreen = Detail::Rgb8(32, 178, 170);
    static constexpr Engine::Color LightSkyBlue = Detail::Rgb8(135, 206, 250);
    // Only a small step above SlateGray, at most 9 of 255 in a channel, so the two are hard to
    // tell apart side by side.
    static constexpr Engine::Color LightSlateGray = Detail::Rgb8(119, 136, 153);
    static constexpr Engine::Color LightSteelBlue = Detail::Rgb8(176, 196, 222);
    static constexpr Engine::Color LightYellow = Detail::Rgb8(255, 255, 224);
    static constexpr Engine::Color Lime = Detail::Rgb8(0, 255, 0);
    static constexpr Engine::Color LimeGreen = Detail::Rgb8(50, 205, 50);
    static constexpr Engine::Color Linen = Detail::Rgb8(250, 240, 230);
    static constexpr Engine::Color Magenta = Detail::Rgb8(255, 0, 255);
    static constexpr Engine::Color Maroon = Detail::Rgb8(128, 0, 0);
    static constexpr Engine::Color MediumAquamarine = Detail::Rgb8(102, 205, 170);
    static constexpr Engine::Color MediumBlue = Detail::Rgb8(0, 0, 205);
    static constexpr Engine::Color MediumOrchid = Detail::Rgb8(186, 85, 211);
    // Lighter than Purple in every channel, (147, 112, 219) against (128, 0, 128), so it is no
    // midpoint between a dark and a plain purple.
    static constexpr Engine::Color MediumPurple = Detail::Rgb8(147, 112, 219);
    static constexpr Engine::Color MediumSeaGreen = Detail::Rgb8(60, 179, 113);
    static constexpr Engine::Color MediumSlateBlue = Detail::Rgb8(123, 104, 238);
    static constexpr Engine::Color MediumSpringGreen = Detail::Rgb8(0, 250, 154);
    static constexpr Engine::Color MediumTurquoise = Detail::Rgb8(72, 209, 204);
    static constexpr Engine::Color MediumVioletRed = Detail::Rgb8(199, 21, 133);
    static constexpr Engine::Color MidnightBlue = Detail::Rgb8(25, 25, 112);
    static constexpr Engine::Color Mintcream = Detail::Rgb8(245, 255, 250);
    static constexpr Engine::Color MistyRose = Detail::Rgb8(255, 228, 225);
    static constexpr Engine::Color Moccasin = Detail::Rgb8(255, 228, 181);
    static constexpr Engine::Color NavajoWhite = Detail::Rgb8(255, 222, 173);
    static constexpr Engine::Color Navy = Detail::Rgb8(0, 0, 128);
    static constexpr Engine::Color OldLace = Detail::Rgb8(253, 245, 230);
    static constexpr Engine::Color Olive = Detail::Rgb8(128, 128, 0);
    static constexpr Engine::Color Olivedrab = Detail::Rgb8(107, 142, 35);
    static constexpr Engine::Color Orange = Detail::Rgb8(255, 165, 0);
    // With red full and blue zero, green alone sets the step towards yellow: Orangered 69,
    // DarkOrange 140, Orange 165, Gold 215, Yellow 255.
    static constexpr Engine::Color Orangered = Detail::Rgb8(255, 69, 0);
    static constexpr Engine::Color Orchid = Detail::Rgb8(218, 112, 214);
    static constexpr Engine::Color PaleGoldenrod = Detail::Rgb8(238, 232, 170);
    static constexpr Engine::Color PaleGreen = Detail::Rgb8(152, 251, 152);
    static constexpr Engine::Color PaleTurquoise = Detail::Rgb8(175, 238, 238);
    static constexpr Engine::Color PaleVioletred = Detail::Rgb8(219, 112, 147);
    static constexpr Engine::Color PapayaWhip = Detail::Rgb8(255, 239, 213);
    static constexpr Engine::Color PeachPuff = Detail::Rgb8(255, 218, 185);
    static constexpr Engine::Color Peru = Detail::Rgb8(205, 133, 63);
    static constexpr Engine::Color Pink = Detail::Rgb8(255, 192, 203);
    static constexpr Engine::Color Plum = Detail::Rgb8(221, 160, 221);
    static constexpr Engine::Color PowderBlue = Detail::Rgb8(176, 224, 230);
    static constexpr Engine::Color Purple = Detail::Rgb8(128, 0, 128);
    static constexpr Engine::Color Red = Detail::Rgb8(255, 0, 0);
    static constexpr Engine::Color RosyBrown = Detail::Rgb8(188, 143, 143);
    static constexpr Engine::Color RoyalBlue = Detail::Rgb8(65, 105, 225);
    static constexpr Engine::Color SaddleBrown = Detail::Rgb8(139, 69, 19);
    static constexpr Engine::Color Salmon = Detail::Rgb8(250, 128, 114);
    static constexpr Engine::Color SandyBrown = Detail::Rgb8(244, 164, 96);
    static constexpr Engine::Color SeaGreen = Detail::Rgb8(46, 139, 87);
    static constexpr Engine::Color Seashell = Detail::Rgb8(255, 245, 238);
    static constexpr Engine::Color Sienna = Detail::Rgb8(160, 82, 45);
    static constexpr Engine::Color Silver = Detail::Rgb8(192, 192, 192);
    static constexpr Engine::Color SkyBlue = Detail::Rgb8(135, 206, 235);
    static constexpr Engine::Color SlateBlue = Detail::Rgb8(106, 90, 205);
    static constexpr Engine::Color SlateGray = Detail::Rgb8(112, 128, 144);
    static constexpr Engine::Color Snow = Detail::Rgb8(255, 250, 250);
    static constexpr Engine::Color SpringGreen = Detail::Rgb8(0, 255, 127);
    static constexpr Engine::Color SteelBlue = Detail::Rgb8(70, 130, 180);
    static constexpr Engine::Color Tan = Detail::Rgb8(210, 180, 140);
    static constexpr Engine::Color Teal = Detail::Rgb8(0, 128, 128);
    static constexpr Engine::Color Thistle = Detail::Rgb8(216, 191, 216);
    static constexpr Engine::Color Tomato = Detail::Rgb8(255, 99, 71);
    static constexpr Engine::Color Turquoise = Detail::Rgb8(64, 224, 208);
    static constexpr Engine::Color Violet = Detail::Rgb8(238, 130, 238);
    static constexpr Engine::Color Wheat = Detail::Rgb8(245, 222, 179);
    // All four channels are exactly 1.0, since 255 / 255 loses nothing.
    static constexpr Engine::Color White = Detail::Rgb8(255, 255, 255);
    static constexpr Engine::Color WhiteSmoke = Detail::Rgb8(245, 245, 245);
    static constexpr Engine::Color Yellow = Detail::Rgb8(255, 255, 0);
    static constexpr Engine::Color YellowGreen = Detail::Rgb8(154, 205, 50);

    // All 142 colours in their declared order.
    static std::span<const Named> All();

    // The colour with the same red, green and blue and the given alpha.
    static constexpr Engine::Color Alphaise(Engine::Color color, float alpha) {
        // The colour's own alpha is dropped, not multiplied: Alphaise(QuarlYellow, 0.5f) gives
        // (1.0, 0.769, 0.0, 0.5), and a second call with 1.0f makes it opaque again. Red, green
        // and blue are not premultiplied, and alpha is not clamped to 0..1.
        return {color.r, color.g, color.b, alpha};
    }
};

} // namespace Tovel::UI

/*
 * Keeps a constant table of cultures with their number separators and picks one by searching the
 * English names from top to bottom. The first match wins, so the order of the rows is part of the
 * behaviour. Results are references and views into the static table, so they stay valid for the
 * whole run and callers own nothing.
 */
#include "engine/platform/culture.h"

#include <array>
#include <cassert>

namespace Tovel::Engine {

namespace {

// These take two and three bytes in UTF-8, which is why separators are texts rather than single
// characters. A no-break space also keeps a number from being split at the end of a line.
constexpr std::string_view NoBreakSpace = "\u00A0";
constexpr std::string_view NarrowNoBreakSpace = "\u202F";

// Moving a row can change what a language resolves to: "German" gives de-DE only because that row
// stands before de-AT and de-CH. In the same way en-US must stay the first English row to remain
// the fallback.
constexpr auto Cultures = std::to_array<CultureInfo>({
    {"cs-CZ", "Czech (Czechia)", ",", NoBreakSpace},
    {"da-DK", "Danish (Denmark)", ",", "."},
    {"de-DE", "German (Germany)", ",", "."},
    {"de-AT", "German (Austria)", ",", NoBreakSpace},
    {"de-CH", "German (Switzerland)", ".", "\u2019"},
    {"el-GR", "Greek (Greece)", ",", "."},
    {"en-US", "English (United States)", ".", ","},
    {"en-AU", "English (Australia)", ".", ","},
    {"en-CA", "English (Canada)", ".", ","},
    {"en-GB", "English (United Kingdom)", ".", ","},
    {"en-IN", "English (India)", ".", ","},
    {"en-ZA", "English (South Africa)", ",", NoBreakSpace},
    {"es-ES", "Spanish (Spain)", ",", "."},
    {"es-MX", "Spanish (Mexico)", ".", ","},
    {"fi-FI", "Finnish (Finland)", ",", NoBreakSpace},
    {"fr-FR", "French (France)", ",", NarrowNoBreakSpace},
    {"fr-BE", "French (Belgium)", ",", NarrowNoBreakSpace},
    {"fr-CA", "French (Canada)", ",", NoBreakSpace},
    {"fr-CH", "French (Switzerland)", ",", NarrowNoBreakSpace},
    {"he-IL", "Hebrew (Israel)", ".", ","},
    {"hi-IN", "Hindi (India)", ".", ","},
    {"hu-HU", "Hungarian (Hungary)", ",", NoBreakSpace},
    {"id-ID", "Indonesian (Indonesia)", ",", "."},
    {"it-IT", "Italian (Italy)", ",", "."},
    {"ja-JP", "Japanese (Japan)", ".", ","},
    {"ko-KR", "Korean (Korea)", ".", ","},
    {"nb-NO", "Norwegian Bokm\u00E5l (Norway)", ",", NoBreakSpace},
    {"nl-NL", "Dutch (Netherlands)", ",", "."},
    {"nl-BE", "Dutch (Belgium)", ",", "."},
    {"pl-PL", "Polish (Poland)", ",", NoBreakSpace},
    {"pt-BR", "Portuguese (Brazil)", ",", "."},
    {"pt-PT", "Portuguese (Portugal)", ",", NoBreakSpace},
    {"ro-RO", "Romanian (Romania)", ",", "."},
    {"ru-RU", "Russian (Russia)", ",", NoBreakSpace},
    {"sv-SE", "Swedish (Sweden)", ",", NoBreakSpace},
    {"th-TH", "Thai (Thailand)", ".", ","},
    {"tr-TR", "Turkish (T\u00FCrkiye)", ",", "."},
    {"uk-UA", "Ukrainian (Ukraine)", ",", NoBreakSpace},
    {"vi-VN", "Vietnamese (Vietnam)", ",", "."},
    {"zh-CN", "Chinese (China)", ".", ","},
});

// A case-sensitive search for part of a name: "French" finds fr-FR, while "french" finds nothing.
// Text from the region matches as well, so "Canada" gives en-CA, the earlier of the two Canadian
// rows. Null means no row matched.
const CultureInfo* FirstContaining(std::string_view text) {
    for (const CultureInfo& culture : Cultures) {
        if (culture.englishName.find(text) != std::string_view::npos) {
            return &culture;
        }
    }
    return nullptr;
}

} // namespace

std::span<const CultureInfo> SpecificCultures() {
    return Cultures;
}

const CultureInfo& ChooseCulture(std::string_view languageName) {
    // Every name contains the empty text; an empty language says nothing, so it is not a match.
    if (!languageName.empty()) {
        if (const CultureInfo* culture = FirstContaining(languageName)) {
            return *culture;
        }
    }
    // Reached for an empty or unmatched name; "Welsh", for one, has no row and ends at en-US. The
    // table must keep a name containing "English", because the pointer is dereferenced below.
    const CultureInfo* english = FirstContaining("English");
    assert(english != nullptr);
    return *english;
}

} // namespace Tovel::Engine

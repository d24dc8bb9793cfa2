#pragma once

#include <span>
#include <string_view>

namespace Tovel::Engine {

// A specific culture (a language in a region) and how it writes numbers.
struct CultureInfo {
    std::string_view identifier;       // "fr-FR"
    std::string_view englishName;      // "French (France)"
    std::string_view decimalSeparator; // UTF-8
    std::string_view groupSeparator;   // UTF-8; some cultures use a (narrow) no-break space
};

// The platform's specific cultures, in a fixed order: languages by their code; within a
// language, the culture used for the language alone first, then the others by identifier. The
// order matters: a culture is chosen as the first one whose name matches.
std::span<const CultureInfo> SpecificCultures();

// The culture for a language given by its English name ("French"): the first culture whose
// English name contains it, else the first whose English name contains "English".
const CultureInfo& ChooseCulture(std::string_view languageName);

} // namespace Tovel::Engine

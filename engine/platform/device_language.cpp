/*
 * Turns a POSIX locale name into an English language name by cutting out the language code,
 * lowering its case and searching a sorted table. The system lookup only decides which environment
 * variable supplies the locale, then hands it to the same conversion. Returned views point at
 * string literals, so they outlive the locale text they came from.
 */
#include "engine/platform/device_language.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace Tovel::Engine {

namespace {

constexpr std::string_view DefaultLanguage = "English";

// ISO 639 codes as the system writes them, sorted by code for the lookup. The names are the
// ones the culture list uses, so that a culture can be found from them.
constexpr auto Languages = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bangla"},     {"ca", "Catalan"},    {"cs", "Czech"},      {"cy", "Welsh"},
    {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},
    {"fi", "Finnish"},    {"fil", "Filipino"},  {"fr", "French"},     {"ga", "Irish"},
    {"gl", "Galician"},   {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
});

// The binary search below can miss entries in an unsorted table, so a code added out of order
// stops the build. Order is by text: "fil" goes after "fi" and before "fr".
static_assert(std::is_sorted(Languages.begin(), Languages.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

} // namespace

// Cuts at the first separator: "pt_BR.UTF-8" becomes "pt" and "sr@latin" becomes "sr". Without a
// separator the whole text is the code.
std::string_view LanguageNameFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    std::string code;
    for (const char c : language) {
        // Only ASCII letters are lowered, by hand, so the result does not depend on the C locale
        // in force.
        code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const auto found = std::lower_bound(
        Languages.begin(), Languages.end(), code,
        [](const auto& entry, const std::string& key) { return entry.first < key; });
    // The search gives the first code not below the key, which may be a different one: "xx" lands
    // on "zh". Hence the equality test; "C" becomes "c" and fails it too.
    if (found == Languages.end() || found->first != code) {
        return DefaultLanguage;
    }
    return found->second;
}

std::string_view SystemLanguageName(const EnvironmentLookup& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment(name); value && !value->empty()) {
            // The first non-empty variable settles it, even when its language is unknown: LC_ALL=C
            // with LANG=fr_FR gives English.
            return LanguageNameFromLocale(*value);
        }
    }
    return DefaultLanguage;
}

} // namespace Tovel::Engine

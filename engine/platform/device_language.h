#pragma once

#include "engine/platform/environment.h"

#include <string_view>

namespace Tovel::Engine {

// English name of the language of a POSIX locale name: "fr_FR.UTF-8" gives "French". "C",
// "POSIX", an empty name and languages we do not know give "English".
std::string_view LanguageNameFromLocale(std::string_view locale);

// English name of the system language, from the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty (the order in which POSIX lets them override each other).
std::string_view SystemLanguageName(const EnvironmentLookup& environment);

} // namespace Tovel::Engine

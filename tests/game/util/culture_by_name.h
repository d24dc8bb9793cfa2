#pragma once

#include "engine/platform/culture.h"

#include <gtest/gtest.h>
#include <string_view>

namespace Tovel::Testing {

// The platform's culture of that identifier ("fr-FR"); a test failure and the first culture
// when there is none.
inline const Engine::CultureInfo& CultureByName(std::string_view identifier) {
    for (const Engine::CultureInfo& culture : Engine::SpecificCultures()) {
        if (culture.identifier == identifier) {
            return culture;
        }
    }
    ADD_FAILURE() << "no culture " << identifier;
    return Engine::SpecificCultures().front();
}

} // namespace Tovel::Testing

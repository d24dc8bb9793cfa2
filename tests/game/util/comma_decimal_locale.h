#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace Tovel::Testing {

// Switches the process to a locale that writes numbers with a decimal comma, for as long as it
// lives: the C locale (printf, strtod) when the machine has one installed, and the C++ global
// locale (streams) always.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : m_previousC(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                m_cLocaleSet = true;
                break;
            }
        }
        m_previousCpp = std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    ~CommaDecimalLocale() {
        std::locale::global(m_previousCpp);
        std::setlocale(LC_ALL, m_previousC.c_str());
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when no comma-decimal C locale is installed (only streams are then affected).
    bool CLocaleSet() const { return m_cLocaleSet; }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::string m_previousC;
    std::locale m_previousCpp;
    bool m_cLocaleSet = false;
};

} // namespace Tovel::Testing

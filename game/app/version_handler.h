#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class VersionParser {
public:
    // "1.4.12" gives 1, 4, 12. An empty text gives the single component -1; a piece that is not
    // a decimal 32-bit integer gives -1 ("1.a.3" is 1, -1, 3; "2." is 2, -1).
    static std::vector<std::int32_t> GetParsedVersion(std::string_view version);
};

// A dotted version compared component by component. A version that is a prefix of another is
// the smaller one, so "1.2" < "1.2.0" and the two are not equal; "1.10" > "1.9".
class VersionHandler {
public:
    explicit VersionHandler(std::string_view version)
        : m_version(VersionParser::GetParsedVersion(version)) {}

    // The components in decimal joined with "." (a malformed piece shows as -1).
    std::string ToString() const;
    const std::vector<std::int32_t>& Components() const { return m_version; }

    bool Equals(const VersionHandler& other) const { return *this == other; }

    bool operator==(const VersionHandler& other) const = default;
    // Lexicographic over the components: exactly the game's "less than" rule.
    std::strong_ordering operator<=>(const VersionHandler& other) const = default;

    // A text on the other side is parsed first.
    bool operator==(std::string_view other) const { return *this == VersionHandler(other); }
    std::strong_ordering operator<=>(std::string_view other) const {
        return *this <=> VersionHandler(other);
    }

private:
    std::vector<std::int32_t> m_version;
};

} // namespace Tovel

/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "tests/support/engine_fixture.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace Tovel::Testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        return;
    }
    // mkdtemp has replaced the X characters in place, so the pattern now holds the real path.
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!m_path.empty()) {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

} // namespace Tovel::Testing

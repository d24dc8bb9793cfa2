#pragma once

#include <filesystem>

namespace Tovel::Testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object dies.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace Tovel::Testing

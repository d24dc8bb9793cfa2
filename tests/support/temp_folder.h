#pragma once

#include <filesystem>
#include <string_view>

namespace Tovel::Testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object dies.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return m_path / name;
    }
    // Writes a file below the folder (creating its subfolders) and returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view text) const;

private:
    std::filesystem::path m_path;
};

} // namespace Tovel::Testing

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

/// A temporary folder that stands for the instrument's "/". It is removed with the object; if it was the root of this
/// process, the instrument's paths then lead nowhere until another root is adopted.
class TempRoot {
public:
    TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    ~TempRoot();

    /// Makes it the root of this process, with no pauses and simulated cards in `slots` (bit s for slot s). A file
    /// failure that an earlier test asked for and never met is dropped: it belongs to that test's root.
    void adopt(unsigned slots = 0b11000) const;

    /// Puts the build's waveform file where the service looks for it, unless one is there.
    void installWaveLibrary() const;

    const std::string& path() const { return m_path; }

    // These take the instrument's paths and do not go through the code under test.
    std::string onHost(std::string_view path) const { return m_path + std::string(path); }
    void write(std::string_view path, std::string_view content) const; ///< creates the folders too
    std::string read(std::string_view path) const;                     ///< empty for a missing file
    bool has(std::string_view path) const;
    std::vector<std::string> list(std::string_view folder) const; ///< sorted names

private:
    std::string m_path;
};

/// A root that is adopted as it is made, so that members declared after it, such as a service that makes its folders
/// when it is built, see it and never the machine's "/".
class AdoptedRoot : public TempRoot {
public:
    explicit AdoptedRoot(unsigned slots = 0b11000) { adopt(slots); }
};

} // namespace support

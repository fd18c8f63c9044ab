// The linker leads the calls that change the storage through here, where one that aims outside the root is a finding.
#include "fuzz/harness/fuzzer.h"
#include "platform/settings.h"

#include <fcntl.h>
#include <filesystem>

namespace {

const char* guarded(const char* path) {
    const std::string folder = std::string(path) + "/";
    if (fuzz::isTesting() &&
        (!folder.starts_with(platform::settings().root + "/") || folder.find("/../") != std::string::npos))
        fuzz::fail("a write outside the root: " + std::string(path));
    return path;
}

} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the linker's names
extern "C" {

int __real_open(const char* path, int flags, mode_t mode);
int __real_mkdir(const char* path, mode_t mode);
int __real_rename(const char* from, const char* to);
int __real_rmdir(const char* path);
int __real_unlink(const char* path);

int __wrap_open(const char* path, int flags, mode_t mode) {
    return __real_open((flags & O_ACCMODE) == O_RDONLY ? path : guarded(path), flags, mode);
}

/// A folder that exists is asked for on the way down to the root, to no effect.
int __wrap_mkdir(const char* path, mode_t mode) {
    std::error_code ignored;
    return __real_mkdir(std::filesystem::exists(path, ignored) ? path : guarded(path), mode);
}

int __wrap_rename(const char* from, const char* to) {
    return __real_rename(guarded(from), guarded(to));
}

int __wrap_rmdir(const char* path) {
    return __real_rmdir(guarded(path));
}

int __wrap_unlink(const char* path) {
    return __real_unlink(guarded(path));
}

} // extern "C"
// NOLINTEND(bugprone-reserved-identifier)

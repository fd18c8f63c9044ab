/*
 * Prefixes a name with BUILD_FOLDER, without checking that the file exists.
 */
#include "support/build_paths.h"

namespace support {

std::string builtFile(const std::string& name) {
    return std::string(BUILD_FOLDER) + "/" + name;
}

} // namespace support

#pragma once

#include <string>

namespace support {

/// The path of a product of this build, such as "harrowmere_service".
std::string builtFile(const std::string& name);

} // namespace support

// The 8b/10b transmission code of IEEE 802.3 clause 36.
#pragma once

#include "include/type/advance_types.h"

#include <string>
#include <string_view>

/// "D0.0" to "D31.7", "K28.0" to "K28.7", "K23.7", "K27.7", "K29.7" and "K30.7", in either case.
bool isValid8B10BCharacter(std::string_view name);

/// A symbol as '0' and '1'; empty for a name that is not valid.
/// With `b8B10BEn` its code group, in the order of transmission (abcdeifghj), which moves `disparity` on.
/// Without, its byte with the most significant bit first.
std::string Convert8B10B(std::string_view strKdCode, Pattern8B10BDisparityEnum& disparity, bool b8B10BEn);

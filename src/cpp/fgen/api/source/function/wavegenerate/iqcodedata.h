// The bit sources of the IQ baseband.
//
// Each fills a whole symbol stream: symbol k is element k * overSample and carries `bits` bits, the first one the most
// significant; the elements in between are 0.
#pragma once

#include "include/type/types.h"

#include <span>

void generateAllZeroData(std::span<s16> stream);
void generateAllHighData(std::span<s16> stream, size_t overSample, int bits);

/// `order` is 9, 11, 15, 16, 20, 21 or 23; any other gives zeros. The sequence starts afresh at every call.
void generatePrbsData(std::span<s16> stream, int order, size_t overSample, int bits);

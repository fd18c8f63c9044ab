#pragma once

#include "include/type/api_types.h"

class CApiFactory {
public:
    /// Probes the slots, brings the cards up, creates every service and recalls the power-on state. Called once.
    /// API_ERROR, with only the memory service created, when the SPI bus cannot be set up.
    static ApiStatus Api_Create();
};

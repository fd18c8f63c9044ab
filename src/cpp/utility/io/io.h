#pragma once

#include "fgen/api/fem/api_core.h"

/// The I/O settings service: the LAN and USB interfaces.
class CApiIO : public CApiCore, public CSerial {
public:
    CApiIO(const RString& name, int eId);
};

// The result of the device layer's operations.
#pragma once

enum TDevStatusEm : int {
    DEV_NO_ERR = 0,
    DEV_NOT_WRITTEN = 1, ///< the parameters describe nothing that the hardware could play
    DEV_PARAMETER_ERR = -1,
    DEV_MEM_ALLOC_ERR = -2,
    DEV_WRITE_ERR = -3,
    DEV_READ_ERR = -4,
    DEV_IO_ERR = -5, ///< the transport is not open
    DEV_INVALID_ADDRESS = -6,
};

/// Gathers the results of several accesses: DEV_NO_ERR only when all succeeded.
constexpr TDevStatusEm& operator|=(TDevStatusEm& gathered, TDevStatusEm next) {
    return gathered = static_cast<TDevStatusEm>(gathered | next);
}

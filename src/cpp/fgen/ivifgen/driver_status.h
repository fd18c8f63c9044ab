/*
 * Gives the driver's result codes; failure is negative, so it stays distinct from 0 and 1.
 */
#pragma once

inline constexpr int DRV_OK = 0;
inline constexpr int DRV_FAILED = -1;

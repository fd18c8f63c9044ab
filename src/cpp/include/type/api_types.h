// What every service shares: results, channel numbers and service ids.
#pragma once

#include "include/type/types.h"

enum ApiStatus : int {
    API_OK = 0,
    API_ERROR = -1,
    API_ERR_LIMIT = -2,
    API_ERR_INVALID_CONFIG = -3,
    API_ERR_FILE_SAVE_FAIL = -9,
    API_ERR_FILE_NAME = -10,
    API_ERR_FILE_NOT_FOUND = -11,
};

/// With N card positions in use, channels k and k+N are the first and second output of one card.
enum ApiChan : int {
    API_CH1 = 1,
    API_CH2,
    API_CH3,
    API_CH4,
    API_CH5,
    API_CH6,
    API_CH7,
    API_CH8,
    API_CH_ALL,
    API_CH_DEF
};

inline constexpr int MAX_CARDS = 4;
inline constexpr int MAX_CHANNELS = 2 * MAX_CARDS;

/// The per-channel ids are bases: the service of channel k has the id base + k.
enum TServiceIdEnum : int {
    SERV_ID_SOURCE = 0,
    SERV_ID_OUTPUT = 100,
    SERV_ID_TRIGGER = 200,
    SERV_ID_MEMORY = 301,
    SERV_ID_MMEMORY = 302,
    SERV_ID_DISPLAY = 400,
    SERV_ID_IO = 501,
    SERV_ID_UTILITY = 502,
    SERV_ID_CALIBRATION = 600,
    SERV_ID_SYNCTRACK = 700,
};

/// An output of a card, as the driver numbers it.
enum TDrvChanEnum : int { DRV_CH1, DRV_CH2 };

enum TApiVerifyStatusEnum : int { API_VERIFY_OK, API_VERIFY_ERROR_UP_LIMIT, API_VERIFY_ERROR_LOW_LIMIT };

/// The whole of a getter: gives the caller a stored value.
template <class T>
constexpr ApiStatus copyOut(T& out, const T& value) {
    out = value;
    return API_OK;
}

constexpr ApiStatus statusOf(bool succeeded) {
    return succeeded ? API_OK : API_ERROR;
}

// The numbers, codes and sizes that the device layer shares with its callers.
#pragma once

#include "include/type/types.h"

enum TDevCardEnum : int { DEV_CARD1, DEV_CARD2, DEV_CARD3, DEV_CARD4, DEV_CARDX /**< the main board */ };
enum TDevChanEnum : int { DEV_CH1, DEV_CH2, DEV_CHx };

inline constexpr int DEV_CARD_COUNT = DEV_CARDX;  ///< sub-cards
inline constexpr int DEV_CHANNEL_COUNT = DEV_CHx; ///< on each sub-card

constexpr bool isSubCard(int card) {
    return card >= DEV_CARD1 && card <= DEV_CARD4;
}

/// A card's bit in a mask of cards: bit 3 stands for the first and bit 0 for the last.
constexpr int cardBit(int card) {
    return 1 << (DEV_CARD4 - card);
}

/// Coarse gain of the analog path, in dB.
enum TDevHAmplEnum : int {
    DEV_AMPL_H_GAIN_14,
    DEV_AMPL_H_GAIN_0,
    DEV_AMPL_H_GAIN_N14,
    DEV_AMPL_H_GAIN_N28,
    DEV_AMPL_H_GAIN_N42,
    DEV_AMPL_H_GAIN_N48,
    DEV_AMPL_H_GAIN_INIT, ///< not yet set
};

/// Fine gain: every code k from 0 to 30 is valid and stands for -k dB.
enum TDevSAmplEnum : int {
    DEV_AMPL_S_GAIN_0 = 0,
    DEV_AMPL_S_GAIN_N3 = 3,
    DEV_AMPL_S_GAIN_N30 = 30,
    DEV_AMPL_S_GAIN_INIT = 31, ///< not yet set
};

constexpr bool isFineGain(int code) {
    return code >= DEV_AMPL_S_GAIN_0 && code <= DEV_AMPL_S_GAIN_N30;
}

enum TDevModuModeEnum : int {
    DEV_MODU_NONE,
    DEV_MODU_PWM,
    DEV_MODU_AM,
    DEV_MODU_FM,
    DEV_MODU_PM,
    DEV_MODU_SUM,
    DEV_MODU_ASK,
    DEV_MODU_FSK,
    DEV_MODU_PSK,
};

enum TDevBurstModeEnum : int { DEV_BURST_NCYCLE = 1, DEV_BURST_GATED, DEV_BURST_INFINITE };

enum TDevTrigTypeEnum : int { DEV_TRIG_INT, DEV_TRIG_MAN, DEV_TRIG_EXT };

/// The manual-trigger code that fires every channel through the main board.
inline constexpr int DEV_TRIG_ALL_CHANNELS = 9;

/// What the sync connector carries.
enum TDevSyncModeEnum : int { DEV_SYNC_MODE_SYNC = 0, DEV_SYNC_MODE_MARKER = 2, DEV_SYNC_MODE_TRIG_OUT = 3 };

enum TDevSyncDivEnum : int { DEV_SYNC_0DIV, DEV_SYNC_2DIV, DEV_SYNC_4DIV, DEV_SYNC_8DIV };

enum TDevSfuWorkModeEnum : int {
    DEV_SFU_VSR_MODE_EN,
    DEV_SFU_VSR_REPLICATION_EN,
    DEV_SFU_DIRECT_REPLICATION_EN,
    DEV_SFU_DUC_EN,
};

enum TDevSfuVsrModeEnum : int {
    DEV_SFU_VSR_NORMAL_FILTER,
    DEV_SFU_VSR_STEP_FILTER,
    DEV_SFU_VSR_EDGE_ADJUST,
    DEV_SFU_VSR_INTERP,
};

// Lengths of the DDS memories, in samples.
inline constexpr size_t DEV_BASIC_WAVE_LENGTH = 16384;
inline constexpr size_t DEV_TABLE_WAVE_LENGTH = 4096; ///< modulation, sweep and compensation

/// Values in a row of a gain bound map: lower bound (exclusive), upper bound, range kind, coarse code, fine code.
inline constexpr size_t DEV_GAIN_BOUND_COLUMNS = 5;

/// One step of a channel's coarse output delay, in ps: a period of the DDS clock.
inline constexpr int DEV_COARSE_DELAY_STEP = 800;

/// The result of a calibration of a card's DDR controller, with the status register that each value comes from.
struct TDevDDRCalStru {
    u32 po_coarse_tap = 0; ///< wrlvl_coarse_tap_cnt
    u64 po_stg3_taps = 0;  ///< prbs_first_edge_taps
    u64 po_stg2_taps = 0;  ///< cpt_tap_cnt
    u64 pi_stg2_taps = 0;  ///< prbs_final_dqs_tap
    u64 idelay_taps = 0;   ///< dq_idelay_tap
    u32 cal_device_temp = 0;

    bool operator==(const TDevDDRCalStru&) const = default;
};

// The register words of the analog front end (Kavel): start-up values and gain steps.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/shadow.h"

enum KavelRegister : u32 {
    KAVEL_ID = 0x00,
    KAVEL_RMS = 0x06, ///< also holds the two attenuator switches
    KAVEL_INBUF1 = 0x25,
    KAVEL_INBUF0 = 0x27,
    KAVEL_SGA1 = 0x28,
    KAVEL_SGA2 = 0x29,
    KAVEL_SGA3 = 0x2A,
    KAVEL_AMPLITUDE_TRIM = 0x2E,
    KAVEL_COMPARATOR = 0x2F,
    KAVEL_DDAC = 0x30, ///< offset
};

// clang-format off

/// The chip's registers with their start-up values.
struct TKavelAfeParameterStru {
    u16 sga12trim  = 0x0000;
    u16 inbufbwcal = 0x0088;
    u16 sga3trim   = 0x0000;
    u16 inbuf1     = 0x00C0; ///< off
    u16 hotgain    = 0x8000;
    u16 inbuf0     = 0x01C0; ///< on
    u16 sga1       = 0x0E20;
    u16 sga2       = 0x0720;
    u16 sga3       = 0x0CC0;
    u16 hotfreq    = 0xC000;
    u16 tp         = 0x403B;
    u16 bwl        = 0x053E;
    u16 lampitrim  = 0x0000;
    u16 comp       = 0x0103;
    u16 ddac       = 0x8000;
    u16 rms        = 0x01E4;
    u16 zdo        = 0x0000;
};
inline constexpr TKavelAfeParameterStru KAVEL_DEFAULTS{};

inline constexpr struct {
    u32 address;
    u16 TKavelAfeParameterStru::*word;
} KAVEL_START_UP[] = {
    {0x20,                 &TKavelAfeParameterStru::sga12trim},
    {0x21,                 &TKavelAfeParameterStru::inbufbwcal},
    {0x22,                 &TKavelAfeParameterStru::sga3trim},
    {KAVEL_INBUF1,         &TKavelAfeParameterStru::inbuf1},
    {0x26,                 &TKavelAfeParameterStru::hotgain},
    {KAVEL_INBUF0,         &TKavelAfeParameterStru::inbuf0},
    {KAVEL_SGA1,           &TKavelAfeParameterStru::sga1},
    {KAVEL_SGA2,           &TKavelAfeParameterStru::sga2},
    {KAVEL_SGA3,           &TKavelAfeParameterStru::sga3},
    {0x2B,                 &TKavelAfeParameterStru::hotfreq},
    {0x2C,                 &TKavelAfeParameterStru::tp},
    {0x2D,                 &TKavelAfeParameterStru::bwl},
    {KAVEL_AMPLITUDE_TRIM, &TKavelAfeParameterStru::lampitrim},
    {KAVEL_COMPARATOR,     &TKavelAfeParameterStru::comp},
    {KAVEL_DDAC,           &TKavelAfeParameterStru::ddac},
    {KAVEL_RMS,            &TKavelAfeParameterStru::rms},
    {0x07,                 &TKavelAfeParameterStru::zdo},
};

/// A setting of one of the three gain stages.
struct SgaSetting {
    u16 word;           ///< with the offset field at its middle
    u16 limitLinkWord;  ///< takes its place while the limit link is on
    size_t offsetEntry; ///< the entry of the calibration table that replaces the offset field
};
inline constexpr size_t SGA_CALIBRATION_ENTRIES = 21;
inline constexpr Field sga1_vos{0, 6}, sga2_vos{0, 6}, sga3_vos{0, 7};

// Named after their gain in dB, with n for minus. The table's entries 0, 6, 7, 11 and 17 calibrate settings that no
// step uses (SGA1 at 9 dB; SGA2 at 9, 8 and another -1 dB; SGA3 at -4 dB).
inline constexpr SgaSetting kavel_afe_sga1_7   {0x0CA0, 0x0CA0,  1};
inline constexpr SgaSetting kavel_afe_sga1_5   {0x0AA0, 0x0AA0,  2};
inline constexpr SgaSetting kavel_afe_sga1_0   {0x0E20, 0x0F20,  3};
inline constexpr SgaSetting kavel_afe_sga1_n2  {0x0C20, 0x0D20,  4};
inline constexpr SgaSetting kavel_afe_sga1_n4  {0x0A20, 0x0B20,  5};
inline constexpr SgaSetting kavel_afe_sga2_3   {0x0760, 0x0760,  8};
inline constexpr SgaSetting kavel_afe_sga2_2   {0x0660, 0x0660,  9};
inline constexpr SgaSetting kavel_afe_sga2_0   {0x0720, 0x0720, 10};
inline constexpr SgaSetting kavel_afe_sga2_n1  {0x0620, 0x0620, 12};
inline constexpr SgaSetting kavel_afe_sga2_n7  {0x0560, 0x0560, 13};
inline constexpr SgaSetting kavel_afe_sga2_n10 {0x0520, 0x0520, 14};
inline constexpr SgaSetting kavel_afe_sga3_6   {0x0C40, 0x0C40, 15};
inline constexpr SgaSetting kavel_afe_sga3_0   {0x0CC0, 0x0CC0, 16};
inline constexpr SgaSetting kavel_afe_sga3_n6  {0x0D40, 0x0D40, 18};
inline constexpr SgaSetting kavel_afe_sga3_n10 {0x08C0, 0x08C0, 19};
inline constexpr SgaSetting kavel_afe_sga3_n16 {0x0940, 0x0940, 20};

inline constexpr size_t DDAC_CODES = 14; ///< calibrated offset codes
inline constexpr int KEEP_DDAC = -1;

struct FineStep {
    SgaSetting sga1, sga2, sga3;
    int ddac; ///< which of the calibrated offset codes goes with it
};

/// By fine code k: 5 - k dB, except that the last step is -28 dB.
inline constexpr FineStep FINE_STEPS[DEV_AMPL_S_GAIN_N30 + 1] = {
    {kavel_afe_sga1_0,  kavel_afe_sga2_n1,  kavel_afe_sga3_6,    0},
    {kavel_afe_sga1_n2, kavel_afe_sga2_0,   kavel_afe_sga3_6,    1},
    {kavel_afe_sga1_0,  kavel_afe_sga2_3,   kavel_afe_sga3_0,    2},
    {kavel_afe_sga1_0,  kavel_afe_sga2_2,   kavel_afe_sga3_0,    3},
    {kavel_afe_sga1_n2, kavel_afe_sga2_3,   kavel_afe_sga3_0,    4},
    {kavel_afe_sga1_0,  kavel_afe_sga2_0,   kavel_afe_sga3_0,    5},
    {kavel_afe_sga1_0,  kavel_afe_sga2_n1,  kavel_afe_sga3_0,    6},
    {kavel_afe_sga1_n2, kavel_afe_sga2_0,   kavel_afe_sga3_0,    7},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n1,  kavel_afe_sga3_0,    8},
    {kavel_afe_sga1_n4, kavel_afe_sga2_0,   kavel_afe_sga3_0,    9},
    {kavel_afe_sga1_n4, kavel_afe_sga2_n1,  kavel_afe_sga3_0,   10},
    {kavel_afe_sga1_0,  kavel_afe_sga2_0,   kavel_afe_sga3_n6,  11},
    {kavel_afe_sga1_0,  kavel_afe_sga2_n1,  kavel_afe_sga3_n6,  12},
    {kavel_afe_sga1_n2, kavel_afe_sga2_0,   kavel_afe_sga3_n6,  13},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n1,  kavel_afe_sga3_n6,  13},
    {kavel_afe_sga1_n4, kavel_afe_sga2_0,   kavel_afe_sga3_n6,  13},
    {kavel_afe_sga1_n4, kavel_afe_sga2_n1,  kavel_afe_sga3_n6,  13},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n10, kavel_afe_sga3_0,   13},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n1,  kavel_afe_sga3_n10, 13},
    {kavel_afe_sga1_n4, kavel_afe_sga2_0,   kavel_afe_sga3_n10, 13},
    {kavel_afe_sga1_n4, kavel_afe_sga2_n1,  kavel_afe_sga3_n10, 13},
    {kavel_afe_sga1_0,  kavel_afe_sga2_0,   kavel_afe_sga3_n16, 13},
    {kavel_afe_sga1_0,  kavel_afe_sga2_n1,  kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n2, kavel_afe_sga2_0,   kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n1,  kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n4, kavel_afe_sga2_0,   kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n4, kavel_afe_sga2_n1,  kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n10, kavel_afe_sga3_n10, KEEP_DDAC},
    {kavel_afe_sga1_0,  kavel_afe_sga2_n7,  kavel_afe_sga3_n16, KEEP_DDAC},
    {kavel_afe_sga1_n4, kavel_afe_sga2_n10, kavel_afe_sga3_n10, KEEP_DDAC},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n10, kavel_afe_sga3_n16, KEEP_DDAC},
};

/// While the DAC's NCO makes the carrier: 10 - k dB.
inline constexpr FineStep NCO_FINE_STEPS[] = {
    {kavel_afe_sga1_7,  kavel_afe_sga2_3,   kavel_afe_sga3_0,    0},
    {kavel_afe_sga1_7,  kavel_afe_sga2_2,   kavel_afe_sga3_0,    1},
    {kavel_afe_sga1_5,  kavel_afe_sga2_3,   kavel_afe_sga3_0,    2},
    {kavel_afe_sga1_5,  kavel_afe_sga2_2,   kavel_afe_sga3_0,    3},
    {kavel_afe_sga1_7,  kavel_afe_sga2_n1,  kavel_afe_sga3_0,    4},
    {kavel_afe_sga1_5,  kavel_afe_sga2_0,   kavel_afe_sga3_0,    5},
    {kavel_afe_sga1_5,  kavel_afe_sga2_n1,  kavel_afe_sga3_0,    6},
    {kavel_afe_sga1_0,  kavel_afe_sga2_3,   kavel_afe_sga3_0,    7},
    {kavel_afe_sga1_0,  kavel_afe_sga2_2,   kavel_afe_sga3_0,    8},
    {kavel_afe_sga1_n2, kavel_afe_sga2_3,   kavel_afe_sga3_0,    9},
    {kavel_afe_sga1_0,  kavel_afe_sga2_0,   kavel_afe_sga3_0,   10},
    {kavel_afe_sga1_0,  kavel_afe_sga2_n1,  kavel_afe_sga3_0,   11},
    {kavel_afe_sga1_n2, kavel_afe_sga2_0,   kavel_afe_sga3_0,   12},
    {kavel_afe_sga1_n2, kavel_afe_sga2_n1,  kavel_afe_sga3_0,   13},
    {kavel_afe_sga1_n4, kavel_afe_sga2_0,   kavel_afe_sga3_0,   KEEP_DDAC},
};

/// The switches of a coarse gain.
struct CoarseSwitches {
    bool gain14;  ///< +14 dB, on the shift register
    bool minus14; ///< gpo1
    bool minus28; ///< gpo0
};

/// By coarse code.
inline constexpr CoarseSwitches COARSE_STEPS[] = {
    {true,  false, false},
    {false, false, false},
    {false, true,  false},
    {false, false, true},
    {false, true,  true},
};

/// In the high-voltage range the 14 dB stage stays on, so the attenuators end one code earlier.
inline constexpr CoarseSwitches HIGH_RANGE_COARSE_STEPS[] = {
    {true, false, false},
    {true, true,  false},
    {true, false, true},
    {true, true,  true},
};

// clang-format on

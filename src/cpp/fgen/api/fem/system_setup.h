// A few system-wide values that are kept in memory only, and small helpers for time, hexadecimal text and entry steps.
#pragma once

#include "fgen/api/fem/view_attributes.h"
#include "include/type/rstring.h"
#include "include/type/types.h"

#include <span>

enum SystemLanguage : int {
    language_english,
    language_chinese,
    language_traditional_chinese,
    language_portugal,
    language_german,
    language_borland,
    language_korean,
    language_japan,
    language_french,
    language_russia,
    language_spanish,
    language_thailand,
    language_indonesia,
};

inline constexpr u32 FIRST_PRODUCT_SERIES = 3000;
inline constexpr u32 SECOND_PRODUCT_SERIES = 5000;

struct stSystemSetup {
    bool mLoadCompleted = false;
    bool mKeepImp = false;
    bool mLastSet = false;
    bool mTouchEnable = true;
    SystemLanguage mLanguage = language_english;
    bool mPowerStatus = false; ///< whether the instrument starts as soon as it has power
    int mStartParam = 0;
    u64 mCycleCnt = 0;
    u32 mLiveCnt = 1;
    u8 mIPMode = 3;
    bool mAuting = false;
    u32 mChanCount = 4;
    u32 mDomain = 2;
    u32 mSeries = FIRST_PRODUCT_SERIES;
    u32 mPower = 0;
};

/// Under the instrument lock, and through the functions below.
inline stSystemSetup gSysSetup;

// clang-format off
inline void API_SetLanguage(SystemLanguage lang) { gSysSetup.mLanguage = lang; }
inline void API_SetPowerStatus(bool on)          { gSysSetup.mPowerStatus = on; }
inline void API_SetTouchEnable(bool on)          { gSysSetup.mTouchEnable = on; }
inline void API_SetLoadLast(bool on)             { gSysSetup.mLastSet = on; }
inline void API_SetAuting(bool on)               { gSysSetup.mAuting = on; }
inline void API_SetKeepImp(bool on)              { gSysSetup.mKeepImp = on; }
inline void API_SetIPMode(u8 mode)               { gSysSetup.mIPMode = mode; }
inline void API_SetLiveCnt(u32 count)            { gSysSetup.mLiveCnt = count; }
inline void API_SetStartFlag(int flag)           { gSysSetup.mStartParam = flag; }
inline void API_SetCycleCnt(u64 count)           { gSysSetup.mCycleCnt = count; }
inline void API_AddCycleCnt(u64 count)           { gSysSetup.mCycleCnt += count; }
inline void API_SetStarted()                     { gSysSetup.mLoadCompleted = true; }
inline void API_SetChanCount(u32 count)          { gSysSetup.mChanCount = count; }
inline void API_SetProductDomain(u32 domain)     { gSysSetup.mDomain = domain; }
inline void API_SetProductSeries(u32 series)     { gSysSetup.mSeries = series; }
inline void API_SetProductPower(u32 power)       { gSysSetup.mPower = power; }

inline SystemLanguage API_GetLanguage() { return gSysSetup.mLanguage; }
inline bool API_GetPowerStatus()        { return gSysSetup.mPowerStatus; }
inline bool API_GetTouchEnable()        { return gSysSetup.mTouchEnable; }
inline bool API_GetLoadLast()           { return gSysSetup.mLastSet; }
inline bool API_GetAuting()             { return gSysSetup.mAuting; }
inline bool API_GetKeepImp()            { return gSysSetup.mKeepImp; }
inline u8   API_GetIPMode()             { return gSysSetup.mIPMode; }
inline u32  API_GetLiveCnt()            { return gSysSetup.mLiveCnt; }
inline int  API_GetStartFlag()          { return gSysSetup.mStartParam; }
inline u64  API_GetCycleCnt()           { return gSysSetup.mCycleCnt; }
inline bool API_GetStarted()            { return gSysSetup.mLoadCompleted; }
inline u32  API_GetChanCount()          { return gSysSetup.mChanCount; }
inline u32  API_GetProductDomain()      { return gSysSetup.mDomain; }
inline u32  API_GetProductSeries()      { return gSysSetup.mSeries; }
inline u32  API_GetProductPower()       { return gSysSetup.mPower; }
inline bool API_Has4CH()                { return gSysSetup.mChanCount > 2; }

// This instrument has no option modules, no acquisition, no FRAM and no event line.
inline bool API_HasLA()            { return false; }
inline bool API_HasAFG()           { return false; }
inline int  API_GetAcquireStatus() { return 0; }
inline void API_Save2Fram()        {}
inline void scpiEventTrigger(int /*event*/, int /*val*/, int /*err*/, int /*msg*/) {}
// clang-format on

u32 API_GetMaxRecordLength();
u32 API_GetNormRecordLength();

/// Seconds since the epoch.
s64 API_GetCurrentSecond();
/// The local time as "2024-03-05 7:04:09".
RString API_GetDateTimeStr();

/// Two small hexadecimal digits for each byte, the low one first.
RString API_SetHex2Str(std::span<const u8> bytes);
/// The reverse. Any other character counts as 0.
std::vector<u8> API_SetStr2Hex(std::string_view text);

/// A hundredth of the value's leading power of ten, and at least 1. A frequency of 0 steps by 1 Hz.
s64 API_GetFreqStep(s64 microhertz);
s64 API_GetNumStep(int value);

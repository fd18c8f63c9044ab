// Tables of 16-bit DAC codes, and the conversions between their two codings.
#pragma once

#include "fgen/api/source/function/wavegenerate/sample_ranges.h"
#include "include/type/numeric.h"
#include "include/type/types.h"

#include <concepts>
#include <span>

inline constexpr s32 SIGNED_CODE_MAX = 32767; ///< signed tables are symmetric: -32768 is never generated
inline constexpr s32 UNSIGNED_CODE_MAX = 65535;
inline constexpr s32 UNSIGNED_CODE_MID = 32768;

/// The table that a generator fills: a view of the caller's array, vector or span. THE ELEMENT TYPE CHOOSES THE
/// CODING: s16 gets two's-complement codes in ±32767, u16 gets offset-binary codes in 0..65535.
class SampleTable {
public:
    template <std::convertible_to<std::span<u16>> Codes>
    SampleTable(Codes&& codes) : m_words(codes), m_signed(false) {}

    template <std::convertible_to<std::span<s16>> Codes>
    SampleTable(Codes&& codes) : m_words(wordsOf(codes)), m_signed(true) {}

    size_t size() const { return m_words.size(); }
    bool isSigned() const { return m_signed; }
    s32 low() const { return m_signed ? -SIGNED_CODE_MAX : 0; }
    s32 high() const { return m_signed ? SIGNED_CODE_MAX : UNSIGNED_CODE_MAX; }
    std::span<u16> words() const { return m_words; }

    /// Stores the low 16 bits of `code`, truncated toward zero.
    void set(size_t index, s32 code) const { m_words[index] = static_cast<u16>(code); }
    void set(size_t index, std::floating_point auto code) const { set(index, toInteger<s32>(code)); }

    /// Sets up to `count` samples from `first` on, stopping at the end of the table. Returns the index behind them.
    size_t fill(size_t first, size_t count, s32 code) const;
    void fill(s32 code) const { fill(0, size(), code); }

private:
    static std::span<u16> wordsOf(std::span<s16> codes) { return {reinterpret_cast<u16*>(codes.data()), codes.size()}; }

    std::span<u16> m_words;
    bool m_signed;
};

/// Turns offset-binary words, as read from a file, into symmetric signed codes: the word 0 becomes -32767.
void unsignedToSigned(std::span<s16> samples);

/// Flips the top bit of every sample, which turns either coding into the other without clipping. Split over `threads`
/// (sample_ranges.h).
void shiftWaveDatau32(SampleTable samples, unsigned threads = EVERY_CORE);
void signedToUnsigned(SampleTable samples);

/// Multiplies every code by `factor`, in double, truncating toward zero. Split over `threads` (sample_ranges.h).
void compensateWaveData(SampleTable samples, f64 factor, unsigned threads = EVERY_CORE);

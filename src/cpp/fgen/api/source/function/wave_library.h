// The built-in shapes: their names in commands, and their samples in the library file.
#pragma once

#include "include/type/types.h"
#include "include/type/wave_types.h"

#include <optional>
#include <span>
#include <string_view>

/// Supplied with the instrument: a flat array of slots, each one wave of little-endian offset-binary samples.
inline constexpr std::string_view WAVE_LIBRARY_PATH = "/tarvo/data/ArbWaveData.dat";
inline constexpr size_t LIBRARY_WAVE_POINTS = 16384;

// The results of the readers of sample files, beside 0.
inline constexpr int WAVE_READ_INVALID = -1; ///< no file is named, or what it holds is not a wave
inline constexpr int WAVE_READ_NO_FILE = -2; ///< the file cannot be opened
inline constexpr int WAVE_READ_FAILED = -3;  ///< the file ends early or cannot be read

/// Fills all of `buffer` from byte `offset` of a file. A failure is logged with the file's name.
int readArbFile(std::string_view path, std::span<std::byte> buffer, u64 offset);

/// Nothing for the basic shapes, the dual tone (which is computed) and ids that are no shape.
std::optional<int> librarySlot(TBasicWaveTypeEnum shape);

/// Reads a shape as it is stored, in offset binary. WAVE_READ_INVALID for a shape without a slot.
/// After any failure `wave` is as it was.
int readLibraryWave(TBasicWaveTypeEnum shape, std::span<u16, LIBRARY_WAVE_POINTS> wave);

// Both vocabularies below are matched exactly, in capitals, and answer with a shape's one reply name.

/// The vocabulary of the carrier's and the modulations' ARBitrary commands: the built-in shapes, some short forms,
/// and "ARB" (BASIC_WAVE_ARB) for the user's file.
std::optional<TBasicWaveTypeEnum> findArbShape(std::string_view name);

/// Empty for anything but a built-in shape.
std::string_view arbShapeName(TBasicWaveTypeEnum shape);

/// The vocabulary of sequence items and arbitrary playback: the built-in shapes, sine, square, ramp and noise.
std::optional<TBasicWaveTypeEnum> CmdConvertToListWave(std::string_view name);
std::optional<std::string_view> ToListWaveCmdConvertCmd(TBasicWaveTypeEnum wave);

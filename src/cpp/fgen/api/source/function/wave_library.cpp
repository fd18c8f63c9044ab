#include "fgen/api/source/function/wave_library.h"

#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

static_assert(std::endian::native == std::endian::little, "sample files are read straight into memory");

namespace {

struct WaveName {
    std::string_view name;
    TBasicWaveTypeEnum wave;
};

using NameTable = std::span<const WaveName>;

constexpr WaveName SHAPE_NAMES[] = {
#define WAVE(enumerator, id, slot, name) {name, enumerator},
#include "include/type/builtin_waves.def"
#undef WAVE
};

// clang-format off
constexpr WaveName ARB_SHAPE_ALIASES[] = {
    {"ARB",         BASIC_WAVE_ARB},
    {"LOR",         BASIC_ARB_LORENTZ},
    {"DUA",         BASIC_ARB_DUALTONE},
    {"MCNOSIE",     BASIC_ARB_MCNOISE},
    {"CARD",        BASIC_ARB_CARDIAC},
    {"EXPF",        BASIC_ARB_EXPFALL},
    {"EXPR",        BASIC_ARB_EXPRISE},
    {"HAV",         BASIC_ARB_HAVERSINE},
    {"X2",          BASIC_ARB_X2},
    {"GAUS",        BASIC_ARB_GAUSS},
    {"GAUSSIAN",    BASIC_ARB_GAUSS},
};

/// What a list accepts beside the reply names of the shapes. A basic wave answers with its first name here.
constexpr WaveName LIST_WAVE_NAMES[] = {
    {"SIN",         BASIC_WAVE_SIN},
    {"SINUSOID",    BASIC_WAVE_SIN},
    {"SQU",         BASIC_WAVE_SQU},
    {"SQUARE",      BASIC_WAVE_SQU},
    {"RAMP",        BASIC_WAVE_RAMP},
    {"NOIS",        BASIC_WAVE_NOISE},
    {"NOISE",       BASIC_WAVE_NOISE},
    {"MCNOSIE",     BASIC_ARB_MCNOISE},
    {"X2",          BASIC_ARB_X2},
    {"BARTHANNWIN", BASIC_ARB_BARTHANNWIN},
};
// clang-format on

/// The first row that `matches`: of the built-in shapes, else of `further`.
template <class Predicate>
const WaveName* findRow(NameTable further, Predicate matches) {
    for (const NameTable table : {NameTable(SHAPE_NAMES), further})
        if (const auto row = std::find_if(table.begin(), table.end(), matches); row != table.end())
            return &*row;
    return nullptr;
}

std::optional<TBasicWaveTypeEnum> waveOf(std::string_view name, NameTable further) {
    const WaveName* found = findRow(further, [name](const WaveName& row) { return row.name == name; });
    return found ? std::optional(found->wave) : std::nullopt;
}

std::optional<std::string_view> nameOf(TBasicWaveTypeEnum wave, NameTable further) {
    const WaveName* found = findRow(further, [wave](const WaveName& row) { return row.wave == wave; });
    return found ? std::optional(found->name) : std::nullopt;
}

} // namespace

int readArbFile(std::string_view path, std::span<std::byte> buffer, u64 offset) {
    if (path.empty())
        return WAVE_READ_INVALID;
    const platform::InputFile file(path);
    if (!file) {
        platform::logPlain("***************%s read file open failed***************\n", std::string(path).c_str());
        return WAVE_READ_NO_FILE;
    }
    if (!file.readExactly(offset, buffer)) {
        platform::logPlain("***************%s read file open read failed***************\n", std::string(path).c_str());
        return WAVE_READ_FAILED;
    }
    return 0;
}

std::optional<int> librarySlot(TBasicWaveTypeEnum shape) {
    constexpr std::nullopt_t NO_SLOT = std::nullopt;
    switch (shape) {
#define WAVE(enumerator, id, slot, name)                                                                               \
    case enumerator:                                                                                                   \
        return slot;
#include "include/type/builtin_waves.def"
#undef WAVE
    default:
        return NO_SLOT;
    }
}

int readLibraryWave(TBasicWaveTypeEnum shape, std::span<u16, LIBRARY_WAVE_POINTS> wave) {
    const std::optional<int> slot = librarySlot(shape);
    if (!slot)
        return WAVE_READ_INVALID;
    std::array<u16, LIBRARY_WAVE_POINTS> record{};
    const u64 offset = static_cast<u64>(*slot) * sizeof record;
    const int result = readArbFile(WAVE_LIBRARY_PATH, std::as_writable_bytes(std::span(record)), offset);
    if (result == 0)
        std::copy(record.begin(), record.end(), wave.begin());
    return result;
}

std::optional<TBasicWaveTypeEnum> findArbShape(std::string_view name) {
    return waveOf(name, ARB_SHAPE_ALIASES);
}

std::string_view arbShapeName(TBasicWaveTypeEnum shape) {
    return nameOf(shape, {}).value_or("");
}

std::optional<TBasicWaveTypeEnum> CmdConvertToListWave(std::string_view name) {
    return waveOf(name, LIST_WAVE_NAMES);
}

std::optional<std::string_view> ToListWaveCmdConvertCmd(TBasicWaveTypeEnum wave) {
    return nameOf(wave, LIST_WAVE_NAMES);
}

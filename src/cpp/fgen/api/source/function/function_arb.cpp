// The arbitrary carrier: a shape of the built-in library, or a user's file.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/wave_file.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/function/wave_library.h"
#include "fgen/api/source/function/wavegenerate/basic_waves.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>

namespace {

/// Why a user file cannot be the carrier.
struct FileRefusal {
    UiText warning;
    ApiStatus status;

    ApiStatus announce() const { return warnAndReturn(warning, status); }
};

std::optional<FileRefusal> checkFileName(const RString& path) {
    const RString fullPath = userFilePath(path);
    // The empty path is ruled out before the file system is asked. Existence also comes before the
    // name's format, so a missing file with an unknown extension is reported as not found.
    if (fullPath.empty() || !platform::exists(fullPath))
        return FileRefusal{WARN_FILE_NOT_FOUND, API_ERR_FILE_NOT_FOUND};
    if (!waveFileKind(path))
        return FileRefusal{WARN_FILE_FORMAT, API_ERR_FILE_NAME};
    return std::nullopt;
}

std::optional<FileRefusal> readUserFile(const RString& path, StorWaveDataSeparatorEu separator,
                                        StorWaveDataTypeEu dataType, CarrierTable& table) {
    const std::string fullPath = userFilePath(path);
    const WaveFileSize size = getWaveSizeFromFile(fullPath, separator);
    // The count must match exactly, as nothing is resampled or padded: 16383 samples are refused
    // just like 16385. It is tested before the scan's result, so a file that fails both ways is
    // refused for its length.
    if (size.points != std::ssize(table))
        return FileRefusal{WARN_CARRIER_FILE_LENGTH, API_ERR_INVALID_CONFIG};
    if (size.result != 0)
        return FileRefusal{WARN_FILE_FORMAT, API_ERR_INVALID_CONFIG};
    u64 position = 0;
    // A single piece, read from the start, fills the whole table. The largest value found by the
    // sizing pass is handed on to this second pass.
    if (getS16WaveByPieceFromFile({fullPath, separator, dataType, size.largest}, position, table) != 0)
        return FileRefusal{WARN_WAVE_FILE_UNREADABLE, API_ERR_INVALID_CONFIG};
    return std::nullopt;
}

bool readBuiltInShape(TBasicWaveTypeEnum shape, CarrierTable& table) {
    // The dual tone is computed and never looked up in the library.
    if (shape == BASIC_ARB_DUALTONE) {
        dualWaveGenerate(table);
        return true;
    }
    std::array<u16, LIBRARY_WAVE_POINTS> stored{};
    if (readLibraryWave(shape, stored) != 0)
        return false;
    // The copy keeps the 16 bits, so a stored code of 40000 is -25536 until unsignedToSigned has
    // converted the table. LIBRARY_WAVE_POINTS must not exceed the table's size, or the copy would
    // run past its end.
    std::copy(stored.begin(), stored.end(), table.begin());
    unsignedToSigned(table);
    return true;
}

} // namespace

/// After a failure `table` may hold anything.
bool CApiFunction::readShape(TBasicWaveTypeEnum shape, CarrierTable& table) const {
    if (shape != BASIC_WAVE_ARB)
        return readBuiltInShape(shape, table);
    // With no file chosen yet this fails without a warning, and playShape falls back to SINC.
    if (m_arbFilePath.empty())
        return false;
    std::optional<FileRefusal> refusal = checkFileName(m_arbFilePath);
    // The file is read only if its name passed, so at most one warning appears.
    if (!refusal)
        refusal = readUserFile(m_arbFilePath, m_emSeparator, m_emDataType, table);
    if (refusal)
        refusal->announce();
    return !refusal;
}

/// Makes `shape` the selected one and the table's content; a failure changes neither.
bool CApiFunction::playShape(TBasicWaveTypeEnum shape, ApiChan channel) {
    // Worked out before the fallback can replace `shape`. The user file counts as changed even
    // when it is selected already, since its content may differ; choosing the same built-in shape
    // again does not interrupt generation.
    const bool changed = shape != m_euArbFunction || shape == BASIC_WAVE_ARB;
    CarrierTable table{};
    if (!readShape(shape, table)) {
        // A built-in shape that cannot be read fails at once. A user file gets a second try with
        // SINC, and the call fails only if that cannot be read either.
        if (shape != BASIC_WAVE_ARB || !readShape(BASIC_ARB_SINC, table))
            return false;
        shape = BASIC_ARB_SINC;
        showValue(channel, UI_ARB_SHAPE, shape);
    }
    m_euArbFunction = shape;
    m_as16carrierWave = table;
    if (changed)
        reloadTable();
    return true;
}

void CApiFunction::reportUserFile(ApiChan channel) const {
    showForced(channel, UI_ARB_SHAPE, m_arbFilePath);
}

ApiStatus CApiFunction::ApiSourceBaseFunction_SetArbType(TBasicWaveTypeEnum shape, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    if (source == nullptr)
        return API_ERROR;

    bool selected = true;
    if (m_function == BASIC_WAVE_ARB || source->playsAdvanced(API_ADVANCETYPE_ARB)) {
        source->syncSignalToDriver(true);
        selected = playShape(shape, channel);
    } else {
        // The table holds another waveform now, so the shape is only noted. enterWave passes it to
        // this method again when the arbitrary waveform is selected.
        m_euArbFunction = shape;
    }

    if (!selected)
        SyncUI_Parm_ForceUpdate(true); // the front panel may already show the shape that it asked for
    else if (m_euArbFunction == BASIC_WAVE_ARB)
        reportUserFile(channel);
    showValue(channel, UI_ARB_SHAPE, m_euArbFunction);
    return selected ? API_OK : API_ERROR;
}

ApiStatus CApiFunction::ApiSourceBaseFunction_ArbWaveLoad(ApiChan channel, const RString& path,
                                                          StorWaveDataSeparatorEu separator,
                                                          StorWaveDataTypeEu dataType) {
    if (const auto refusal = checkFileName(path))
        return refusal->announce();

    showLoading(channel, true);
    // Reading into a local table keeps the present carrier and selection intact if the file is
    // refused.
    CarrierTable table{};
    if (const auto refusal = readUserFile(path, separator, dataType, table)) {
        showLoading(channel, false);
        return refusal->announce();
    }

    // Path, separator and data type have to be stored before SetType below, because it reads the
    // file again through these members.
    m_arbFilePath = CApiMMemory::convertFilePath(path);
    m_emSeparator = separator;
    m_emDataType = dataType;
    m_euArbFunction = BASIC_WAVE_ARB;
    // This has to be asked before SetType, which leaves generation stopped. The load after it then
    // restarts only an output that was generating.
    const bool wasGenerating = IviFgen_GetAbortGeneration(m_s32ViCard, m_s32IviChan) > 0;
    ApiSourceBaseFunction_SetType(BASIC_WAVE_ARB, em_ApiChanId);
    loadAndResume(table, wasGenerating);

    showLoading(channel, false);
    showValue(channel, UI_WAVE_TYPE, m_function);
    reportUserFile(channel);
    return API_OK;
}

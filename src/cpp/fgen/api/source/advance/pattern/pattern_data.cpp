// Where a pattern's bits come from: typed-in data or a data file, and their codings.
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/pattern/pattern.h"
#include "fgen/api/source/advance/pattern/pattern_files.h"
#include "io/client/ui_report.h"

using enum PatternDataTypeEnum;

namespace {

/// What the front panel shows while no file is chosen.
constexpr std::string_view NO_FILE = "INT:/";

/// Each field that names the file's kind is reported, but millions of them must not stall the instrument on the link.
constexpr u64 MAX_KIND_REPORTS = 1000;

struct NotationRules {
    RString CApiPattern::*text;
    size_t maxText;
    FileDataTypeEnum fileKind;
    u64 maxLastLine; ///< of a data file
    int fileTooLong;
};

const NotationRules& rulesOf(PatternDataTypeEnum notation) {
    // clang-format off
    static constexpr NotationRules RULES[] = {
        {&CApiPattern::m_strPatternDataBin,      4000, FILE_BIN,    0x4000000, WARN_PATTERN_BIN_FILE_TOO_LONG},
        {&CApiPattern::m_strPatternDataHex,      1000, FILE_HEX,     0xC00000, WARN_PATTERN_HEX_FILE_TOO_LONG},
        {&CApiPattern::m_strPatternDataKDSymbol, 1000, FILE_SYMBOL,  0xC00000, WARN_PATTERN_SYMBOL_FILE_TOO_LONG},
    };
    // clang-format on
    return RULES[std::min(static_cast<size_t>(notation), std::size(RULES) - 1)];
}

ApiStatus refuseText(std::string_view text, int warning, ApiChan channel) {
    showWarning(warning);
    showValue(channel, UI_PATTERN_DATA, text);
    return API_ERROR;
}

ApiStatus refuseFile(int warning, ApiChan channel) {
    showValue(channel, UI_PATTERN_FILE, NO_FILE);
    return warnAndReturn(warning, API_ERROR);
}

} // namespace

struct CApiPattern::Coding {
    bool CApiPattern::*enabled;
    int panelId;
    PatternDataTypeEnum notation;
    int dropped;
};

// clang-format off
const CApiPattern::Coding CApiPattern::CODING_4B5B {&CApiPattern::m_b4B5BEn,  UI_PATTERN_4B5B,  HEX,    WARN_PATTERN_4B5B_DROPPED};
const CApiPattern::Coding CApiPattern::CODING_8B10B{&CApiPattern::m_b8B10BEn, UI_PATTERN_8B10B, SYMBOL, WARN_PATTERN_8B10B_DROPPED};
// clang-format on

// ---- Typed-in data

RString CApiPattern::GetPatternData() const {
    return this->*rulesOf(m_EmPatternDataType).text;
}

ApiStatus CApiPattern::SetPatternData(std::string_view text, ApiChan channel) {
    const NotationRules& rules = rulesOf(m_EmPatternDataType);
    if (text.size() > rules.maxText)
        return refuseText(text, WARN_PATTERN_TOO_LONG, channel);
    if (text.empty())
        return refuseText(text, WARN_PATTERN_TEXT_EMPTY, channel);
    m_strPatternDataBinEncoded = codeTypedText(text, m_EmPatternDataType, coding()).value_or("");
    if (m_strPatternDataBinEncoded.empty())
        return refuseText(text, WARN_PATTERN_WRONG_NOTATION, channel);

    (this->*rules.text).assign(text);
    if (m_EmPatternDataType == BIN)
        m_strPatternDataHex = BinStrToHexStr(text);
    else if (m_EmPatternDataType == HEX)
        m_strPatternDataBin = HexStrToBinStr(text);
    else
        m_strPatternDataBinEncodedSymbol = m_strPatternDataBinEncoded;
    SetIsApply(channel, true);
    showValue(channel, UI_PATTERN_DATA, text);
    return API_OK;
}

ApiStatus CApiPattern::SetPatternDataType(PatternDataTypeEnum notation, ApiChan channel) {
    SetIsApply(channel, true);
    dropCodings(notation, true, channel);
    const PatternDataTypeEnum previous = std::exchange(m_EmPatternDataType, notation);

    // Between the two kinds of digits only the view changes: 101 shown as 5 still plays three bits.
    if (notation == BIN && previous == HEX)
        m_strPatternDataBin = HexStrToBinStr(m_strPatternDataHex);
    else if (notation == HEX && previous == BIN)
        m_strPatternDataHex = BinStrToHexStr(m_strPatternDataBin);
    else if (notation != SYMBOL)
        m_strPatternDataBinEncoded = m_strPatternDataBin;
    if (m_b4B5BEn)
        m_strPatternDataBinEncoded = hexTo4B5B(m_strPatternDataHex);

    showValue(channel, UI_PATTERN_DATA, GetPatternData());
    if (notation == SYMBOL)
        SetPatternData(GetPatternData(), channel);
    showValue(channel, UI_PATTERN_NOTATION, notation);
    return API_OK;
}

ApiStatus CApiPattern::SetPatternDataInputType(PatternDataInputTypeEnum input, ApiChan channel) {
    m_EmPatternDataInputType = input;
    SetIsApply(channel, true);
    if (input == INPUT_PATTERN || m_strPatternPath != NO_FILE)
        recode(channel);
    showValue(channel, UI_PATTERN_SOURCE, input);
    return API_OK;
}

// ---- Codings

ApiStatus CApiPattern::SetPatternB4B5En(bool on, ApiChan channel) {
    return switchCoding(CODING_4B5B, on, true, channel);
}

ApiStatus CApiPattern::SetPatternB8B10En(bool on, ApiChan channel) {
    return switchCoding(CODING_8B10B, on, true, channel);
}

ApiStatus CApiPattern::SetPatternB8B10Disparity(Pattern8B10BDisparityEnum start, ApiChan channel) {
    m_EmPattern8B10BDisparity = start;
    SetIsApply(channel, true);
    if (m_b8B10BEn)
        SetPatternB8B10En(true, channel);
    showValue(channel, UI_PATTERN_DISPARITY, start);
    return API_OK;
}

ApiStatus CApiPattern::switchCoding(const Coding& coding, bool on, bool mayImport, ApiChan channel) {
    SetIsApply(channel, true);
    this->*coding.enabled = on;
    if (mayImport || m_EmPatternDataInputType == INPUT_PATTERN)
        recode(channel);
    // The import may have switched it off again.
    showValue(channel, coding.panelId, this->*coding.enabled);
    return API_OK;
}

void CApiPattern::dropCodings(PatternDataTypeEnum notation, bool mayImport, ApiChan channel) {
    for (const Coding& coding : {CODING_8B10B, CODING_4B5B}) {
        if (this->*coding.enabled && notation != coding.notation) {
            switchCoding(coding, false, mayImport, channel);
            showWarning(coding.dropped);
        }
    }
}

void CApiPattern::recode(ApiChan channel) {
    if (m_EmPatternDataInputType == INPUT_PATTERN)
        SetPatternData(GetPatternData(), channel);
    else
        SetPatternFilePath(GetPatternFilePath(), channel);
}

// ---- Data files

ApiStatus CApiPattern::SetPatternFilePath(std::string_view path, ApiChan channel) {
    SetIsApply(channel, true);
    m_strPatternPath = CApiMMemory::convertFilePath(path);
    if (!namesFile()) {
        emptyImportFile(channel);
        SetIsApply(channel, false);
        m_strPatternPathInt.clear();
        return warnAndReturn(WARN_PATTERN_FILE_PATH, API_ERROR);
    }
    m_strPatternPathInt = userFilePath(m_strPatternPath);
    const ApiStatus status = FileDataTypeVerify(channel);
    if (status != API_OK) {
        emptyImportFile(channel);
        SetIsApply(channel, false);
    }
    showForced(channel, UI_PATTERN_FILE, m_strPatternPath);
    return status;
}

ApiStatus CApiPattern::FileDataTypeVerify(ApiChan channel) {
    if (!m_strPatternPath.ends_with("txt"))
        return refuseFile(WARN_PATTERN_FILE_PATH, channel);
    const platform::InputFile file(m_strPatternPathInt);
    if (!file) {
        showWarning(WARN_PATTERN_FILE_UNUSABLE);
        return refuseFile(WARN_PATTERN_FILE_PATH, channel);
    }

    const bool empty = isFileEmpty(m_strPatternPathInt);
    const std::optional<DataFileKinds> kinds = empty ? std::nullopt : kindsOfDataFile(file, MAX_KIND_REPORTS);
    m_EmPatternFileDataType = FILE_EMPTY;
    if (!kinds) {
        showWarning(empty ? WARN_PATTERN_FILE_EMPTY : WARN_PATTERN_FILE_NO_KIND);
        showValue(channel, UI_PATTERN_FILE_KIND, m_EmPatternFileDataType);
        return API_ERROR;
    }
    for (const PatternDataTypeEnum named : kinds->named) {
        m_EmPatternFileDataType = rulesOf(named).fileKind;
        showValue(channel, UI_PATTERN_FILE_KIND, m_EmPatternFileDataType);
    }

    const PatternDataTypeEnum notation = kinds->last;
    dropCodings(notation, false, channel);
    if (const NotationRules& rules = rulesOf(notation); countBinaryDigitsInFile(file) > rules.maxLastLine)
        return refuseFile(rules.fileTooLong, channel);
    // Symbols that are to be played are doubled, like a typed-in list.
    const bool symbolsTwice = m_EmPatternDataInputType == INPUT_FILE;
    const ImportResult result = importDataFile(file, *kinds, coding(), symbolsTwice, importFileOf(channel));
    if (result == ImportResult::Done)
        return API_OK;
    return refuseFile(result == ImportResult::FileError ? WARN_PATTERN_FILE_UNUSABLE : WARN_PATTERN_WRONG_NOTATION,
                      channel);
}

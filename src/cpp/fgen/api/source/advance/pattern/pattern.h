#pragma once

#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/pattern/bit_text.h"
#include "include/type/rstring.h"
#include "include/type/units.h"

/// The digital pattern generator: typed-in or imported bits, coded and played at a bit rate with logic levels.
/// Every setting waits for SetPartternApply.
class CApiPattern : public AwgFileWave {
public:
    /// Restores the settings; the results of the last apply stay.
    void init();

    void SetPatternState(bool on) { m_bPatternEn = on; }
    /// Also sets the channel's high and low level, unless the preset is USER.
    ApiStatus SetPatternVoltageType(PatternVoltageTypeEnum preset, ApiChan channel);
    ApiStatus SetPatternBaud(s64 rate, ApiChan channel);
    ApiStatus SetPatternEncodeType(PatternEncodeTypeEnum lineCode, ApiChan channel);
    ApiStatus SetPatternDataInputType(PatternDataInputTypeEnum input, ApiChan channel);
    /// Takes a text in the present notation. API_ERROR, with a warning, when it is refused.
    ApiStatus SetPatternData(std::string_view text, ApiChan channel);
    ApiStatus SetPatternDataType(PatternDataTypeEnum notation, ApiChan channel);
    ApiStatus SetPatternB4B5En(bool on, ApiChan channel);
    ApiStatus SetPatternB8B10En(bool on, ApiChan channel);
    ApiStatus SetPatternB8B10Disparity(Pattern8B10BDisparityEnum start, ApiChan channel);
    /// Imports a data file. API_ERROR, with a warning, when it is refused; no imported bits are left then.
    ApiStatus SetPatternFilePath(std::string_view path, ApiChan channel);

    bool GetPatternState() const { return m_bPatternEn; }
    PatternVoltageTypeEnum GetPatternVoltageType() const { return m_EmPatternVoltageType; }
    s64 GetPatternBaud() const { return m_s64PatternBaud; }
    PatternEncodeTypeEnum GetPatternEncodeType() const { return m_EmPatternEncodeType; }
    PatternDataInputTypeEnum GetPatternDataInputType() const { return m_EmPatternDataInputType; }
    PatternDataTypeEnum GetPatternDataType() const { return m_EmPatternDataType; }
    bool GetPatternB4B5En() const { return m_b4B5BEn; }
    bool GetPatternB8B10En() const { return m_b8B10BEn; }
    Pattern8B10BDisparityEnum GetPatternB8B10Disparity() const { return m_EmPattern8B10BDisparity; }
    RString GetPatternFilePath() const { return m_strPatternPath; }
    FileDataTypeEnum GetPatternFileDataType() const { return m_EmPatternFileDataType; }
    /// Whether the shown path names a file and not just a drive.
    bool namesFile() const { return m_strPatternPath != "INT:/" && m_strPatternPath != "USB:/"; }
    /// The text of the present notation.
    RString GetPatternData() const;
    /// The sample rate of the last apply, in µSa/s.
    s64 GetPatternConfigBaud() const;

    /// Line-codes the bits into the sample file and loads it. API_ERROR leaves the previous waveform playing, unless
    /// it is the sample file that cannot be read back: zeros then stand for what is missing.
    ApiStatus SetPartternApply(ApiChan channel);
    /// Reports the flag when it changes.
    void SetIsApply(ApiChan channel, bool pending);

    bool m_bPatternEn = false;
    s64 m_s64PatternBaud = 9'600 * FREQ_RATIO; ///< µbit/s
    f64 m_f64SampleRateTruth = 10'000'000;     ///< Sa/s of the last apply; half the output rate for RZ and Manchester
    PatternVoltageTypeEnum m_EmPatternVoltageType = PatternVoltageTypeEnum::USER;
    PatternDataInputTypeEnum m_EmPatternDataInputType = INPUT_PATTERN;
    RString m_strPatternDataBinEncoded = "0";       ///< the coded bits of the typed-in data: what an apply plays
    RString m_strPatternDataBinEncodedSymbol = "0"; ///< the same after the last accepted symbol list
    RString m_strPatternDataBin = "0";
    RString m_strPatternDataHex = "0";
    RString m_strPatternDataKDSymbol = "D0.0,D1.0,D2.0";
    PatternDataTypeEnum m_EmPatternDataType = PatternDataTypeEnum::BIN;
    FileDataTypeEnum m_EmPatternFileDataType = FILE_EMPTY;
    PatternEncodeTypeEnum m_EmPatternEncodeType = PatternEncodeTypeEnum::NRZ;
    bool m_b4B5BEn = false;
    bool m_b8B10BEn = false;
    Pattern8B10BDisparityEnum m_EmPattern8B10BDisparity = RD_POSITIVE; ///< at the start of every symbol list
    RString m_strPatternPath = "INT:/";                                ///< the data file as the user sees it
    RString m_strPatternPathInt;                                       ///< the same as an absolute path
    bool m_bIsApply = true; ///< an apply is PENDING, unlike the flag of this name in the other generators

private:
    /// A coding's switch, which also goes off by itself, with a warning, when the data no longer suits it.
    struct Coding;
    static const Coding CODING_4B5B;
    static const Coding CODING_8B10B;

    /// `mayImport` is false while an import runs.
    ApiStatus switchCoding(const Coding& coding, bool on, bool mayImport, ApiChan channel);
    /// Switches off the codings that data in `notation` cannot take.
    void dropCodings(PatternDataTypeEnum notation, bool mayImport, ApiChan channel);
    /// Takes the text or the file of the present data source again.
    void recode(ApiChan channel);
    PatternCoding coding() const { return {m_b4B5BEn, m_b8B10BEn, m_EmPattern8B10BDisparity}; }

    /// Checks the chosen file and codes it into the import file.
    ApiStatus FileDataTypeVerify(ApiChan channel);
    /// Writes the bits of the present data source into the bit file.
    ApiStatus getPatternCode(const std::string& bitFileName, ApiChan channel) const;
    /// Line-codes the bit file into the sample file, and counts its samples.
    ApiStatus SignalCoding(const std::string& bitFileName, const std::string& sampleFileName, s64& samples);
    /// Takes the sample file as the waveform to load.
    void BuildPartternApplyData(s64 samples, ApiChan channel);
};

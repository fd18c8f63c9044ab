// The input's first byte chooses the output type and whether the rest is fitted to each file's size. The rest becomes
// every calibration file of channel 1.
#include "fgen/api/calibration/calibration.h"
#include "fgen/api/source/channel_services.h"
#include "fuzz/harness/instrument.h"

namespace {

constexpr std::array RECORDS{&calfile::KAVEL,         &calfile::DIFF_KAVEL, &calfile::PA,
                             &calfile::LINK_PA,       &calfile::PERIPHERAL, &calfile::SQU_GEAR,
                             &calfile::SQU_DIFF_GEAR, &calfile::DDR,        &calfile::FREQUENCY,
                             &calfile::EXT_DAC,       &calfile::PHASE};

/// What looks into the tables and records.
constexpr std::string_view USE = R"(OUTP1 ON;:VOLT 0.01;:VOLT:OFFS 0.1;:VOLT 3;:FREQ 5e6;:FREQ MAX;:OUTP1:LOAD 50
APPL:SQU 1e8,0.2;:FUNC:SQU:TRAN ON;:VOLT 1;:OUTP1:DIFF ON;:VOLT 0.5
APPL:DC DEF,DEF,1;:APPL:SIN 1e3,1;:SYST:TRIG:LEV 1;:PHAS:SYNC
SWE:STAT ON)";

std::string asTable(std::string_view bytes) {
    const auto count = static_cast<s32>(bytes.size() / sizeof(TCalDataNode));
    return std::string(reinterpret_cast<const char*>(&count), sizeof count)
        .append(1, true)
        .append(bytes.substr(0, static_cast<size_t>(count) * sizeof(TCalDataNode)));
}

std::string repeated(std::string_view bytes, size_t size) {
    std::string text;
    while (text.size() < size)
        text += bytes;
    return text.substr(0, size);
}

} // namespace

void fuzz::test(std::string_view input) {
    if (input.size() < 2)
        return;
    const auto choice = static_cast<u8>(input.front());
    const bool fitted = choice % 8 != 0;
    const std::string_view bytes = input.substr(1);

    const Instrument& instrument = Instrument::fresh();
    CCalStore blank(MAX_CARDS - 1, 0);
    const auto pathOf = [&](const CalFile* file) { return file->path(blank.m_s32ViCard, blank.m_s32IVIChannelId); };
    blank.ApiCalibration_SetExtDacDataSave(1, 0);
    for (const CalFile* file : RECORDS) {
        blank.loadOrCreate(*file);
        const size_t size = instrument.root.read(pathOf(file)).size();
        instrument.root.write(pathOf(file), fitted ? repeated(bytes, size) : bytes);
    }
    for (const CalFile* file : calfile::RANGE_TABLES)
        instrument.root.write(pathOf(file), fitted ? asTable(bytes) : bytes);

    Instrument::restart<CApiCalibration>(SERV_ID_CALIBRATION + 1, MAX_CARDS);
    instrument.setOutputType(static_cast<TOutputTypeEnum>(choice % (OUTPUT_TYPE_AMP + 1)));
    instrument.run(USE);
}

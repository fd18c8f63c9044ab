// Construction, and the way of the stored records to the hardware.
#include "fgen/api/calibration/calibration.h"

#include "fgen/api/source/channel_services.h"
#include "fgen/ivifgen/ivifgen.h"

#include <algorithm>

namespace {

using GainTable = std::array<u32, offsetof(calKavelStru, kavel_afe_25_reg) / sizeof(u32)>;
using RegisterTable = std::array<u32, calKavelStru::Words{}.size() - GainTable{}.size()>;

GainTable gainTableOf(const calKavelStru& registers) {
    GainTable table;
    std::ranges::copy_n(registers.words().begin(), table.size(), table.begin());
    return table;
}

RegisterTable registerTableOf(calKavelStru registers) {
    registers.kavel_afe_25_reg = calKavelStru{}.kavel_afe_25_reg;
    RegisterTable table;
    std::ranges::copy_n(registers.words().begin() + GainTable{}.size(), table.size(), table.begin());
    return table;
}

template <size_t Rows>
auto endToEnd(const std::array<GearRow, Rows>& rows) {
    return std::bit_cast<std::array<s64, Rows * GearRow{}.size()>>(rows);
}

} // namespace

CApiCalibration::CApiCalibration(const RString& name, int eId, int card)
    : CApiCore(name, eId), CCalStore(card - 1, cardOutputOf(eId - SERV_ID_CALIBRATION)),
      m_s32ChannelId(eId - SERV_ID_CALIBRATION) {
    for (const CalFile* file : calfile::RANGE_TABLES)
        load(*file);

    ApiCalibration_GetPeripheralCalData();
    ApiCalibration_GetKavelCalData();
    ApiCalibration_GetKavelPaData();
    ApiCalibration_GetLinkKavelPaData();
    ApiCalibration_GetKavelDiffCalData();
    ApiCalibration_GetDDRCalData();
    ApiCalibration_GetFreqCalData();
    ApiCalibration_SetPpuCal();
    squGearRead();
    squDiffGearRead();
}

void CApiCalibration::loadAndProgram(const CalFile& file, IfMissing ifMissing) {
    if (ifMissing == IfMissing::SKIP) {
        if (load(file))
            program(file);
        return;
    }
    const Found found = loadOrCreate(file);
    if (found == Found::LOADED || (found == Found::CREATED && ifMissing == IfMissing::CREATE_AND_PROGRAM))
        program(file);
}

void CApiCalibration::program(const CalFile& file) const {
    const s32 card = m_s32ViCard;
    const s32 output = m_s32IVIChannelId;
    if (&file == &calfile::PERIPHERAL) {
        IviFgen_ConfigureExtModulationCalData(card, output, stPeriCal.f32ExtModDuty);
        IviFgen_ConfigureOtPwm(card, output, stPeriCal.f32OTDuty);
    } else if (&file == &calfile::KAVEL) {
        programFrontEnd(struCalKavel);
    } else if (&file == &calfile::DIFF_KAVEL) {
        IviFgen_ConfigureSmbKavel(card, output, registerTableOf(struCalDiffKavel));
    } else if (&file == &calfile::PA) {
        IviFgen_ConfigureKavelPaAttrRange(card, output, m_u32KavelPa);
    } else if (&file == &calfile::LINK_PA) {
        IviFgen_ConfigureLinkKavelPaAttrRange(card, output, m_u32LinkKavelPa);
    } else if (&file == &calfile::SQU_GEAR) {
        IviFgen_ConfigureSquareAmplAttrRangeMaxMin(card, output, endToEnd(m_SquGear));
    } else if (&file == &calfile::SQU_DIFF_GEAR) {
        IviFgen_ConfigureSquareAmplDiffAttrRangeMaxMin(card, output, endToEnd(m_SquDiffGear));
    } else if (&file == &calfile::DDR) {
        const calDDRStru& taps = stDDRCal.at(static_cast<size_t>(card));
        IviFgen_WriteDdrCalData(card, taps.po_coarse_tap, taps.po_stg3_taps, taps.po_stg2_taps, taps.pi_stg2_taps,
                                taps.idelay_taps, taps.cal_device_temp);
    } else if (&file == &calfile::FREQUENCY) {
        IviFgen_ConfigureCalibrationFreq(card, s32CalRegVal, s32CalRegVal);
    }
}

void CApiCalibration::programFrontEnd(const calKavelStru& registers) const {
    IviFgen_ConfigureKavel(m_s32ViCard, m_s32IVIChannelId, gainTableOf(registers), registerTableOf(registers), true);
}

ApiStatus CApiCalibration::saveAndProgram(const CalFile& file) {
    if (!save(file))
        return API_ERROR;
    program(file);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetKavelCalValue(const calKavelStru::Words& words) {
    struCalKavel = std::bit_cast<calKavelStru>(words);
    program(calfile::KAVEL);
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetDiffKavelCalValue(const calKavelStru::Words& words) {
    struCalDiffKavel = std::bit_cast<calKavelStru>(words);
    program(calfile::DIFF_KAVEL);
    return API_OK;
}

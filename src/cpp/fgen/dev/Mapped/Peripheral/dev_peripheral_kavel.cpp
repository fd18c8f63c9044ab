/*
 * Controls each channel's front end and PA over two address/data bridges, and remembers in
 * `frontEnds` what the next change depends on: calibration tables, words written and the current
 * mode. The calibration loaders fill the tables, start-up writes the resulting words, and
 * DevPeri_SetPShiftAmpl combines a gain step with the tables to set the stages, the offset and the
 * PA. DevPeri_SetNcoEn and DevPeri_SetSmbState only record a mode, so they must come before the
 * fine gain that is to use it. Registers that serve both channels go through shadows, so that a
 * change for one keeps the other's bits.
 */
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_kavel.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/Mapped/Peripheral/bridge.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_hc595.h"
#include "fgen/dev/Mapped/Peripheral/kavel_tables.h"
#include "fgen/dev/dev_reg_map.h"
#include "platform/log.h"
#include "platform/pause.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr s64 STEP_PAUSE = 100; ///< µs
// With 1 µs per poll this bounds the wait to some 450 µs plus the register reads.
constexpr int PA_DONE_POLLS = 450;

constexpr Field pa_wrdone{27};                   // of the PA bridge's address register
constexpr Field inbuf_oscak{0, 7}, inbuf_npd{8}; // of both input buffers; npd set means powered
constexpr Field gpo0{9}, gpo1{10};               // of KAVEL_RMS
constexpr Field comp_div{6, 2};

struct TSmbEnCtrlUnion {
    static constexpr PerChannel<Field> smb_out_en{{0}, {1}}, pseudo_diff_en{{2}, {3}};
};
struct TKavelAfeSyncPolUnion {
    static constexpr PerChannel<Field> sync_pol{{1}, {0}}; ///< the first channel has the upper bit
};

ShadowRegister g_u32SmbEnCtrl(CARD_PERIPHERALS.outp_smb_ctrl);
ShadowRegister gU32InoutAfeKavelSyncPol(CARD_PERIPHERALS.kavel_sync_pol);

/// PA registers 0 and 1, which set its gain together.
struct PaGain {
    u16 Reg00 = 0;
    u16 Reg01 = 0;
    bool operator==(const PaGain&) const = default;
};
constexpr PaGain PA_DEFAULT_GAIN{0x0120, 0x8020};
constexpr u16 PA_REG02 = 0x3E00;
constexpr u16 PA_REG03 = 0xB400;

// In the main table, entries 0 to 21 serve fine codes 21 down to 0, and entry 22 serves the NCO.
constexpr size_t PA_STEPS = 23;
constexpr size_t PA_LINK_STEPS_LOADED = 20;
constexpr int PA_TOP_STEP = 21; ///< goes with fine code 0
constexpr int PA_NCO_STEP = 22;
using PaTable = std::array<PaGain, PA_STEPS>;
constexpr PaTable UNCALIBRATED_PA_TABLE{{{0x0120, 0x0120}, {0x8020, 0x8020}}};

using DdacCodes = std::array<u16, DDAC_CODES>;
// Filled by a lambda because `codes{}` alone would give 0, not the start-up offset 0x8000.
constexpr DdacCodes UNCALIBRATED_DDAC_CODES = [] {
    DdacCodes codes{};
    codes.fill(KAVEL_DEFAULTS.ddac);
    return codes;
}();

/// A calibration's register table holds the two input buffers' offsets, then the DDAC codes.
constexpr size_t REG_TABLE_FIRST_DDAC = 2;
constexpr size_t REG_TABLE_WORDS = REG_TABLE_FIRST_DDAC + DDAC_CODES;

// The defaults equal the start-up words, so DevPeri_KavelAfeInit needs no special case for a
// channel without calibration.
struct TKavelAfeRegStru {
    u16 kavel_afe_25_reg = KAVEL_DEFAULTS.inbuf1;
    u16 kavel_afe_27_reg = KAVEL_DEFAULTS.inbuf0;
    DdacCodes kavel_afe_30_reg = UNCALIBRATED_DDAC_CODES;
    DdacCodes kavel_afe_smb_30_reg = UNCALIBRATED_DDAC_CODES; ///< kept, but the SMB path leaves the DDAC alone
};

struct FrontEnd {
    // Calibration
    std::optional<std::array<u32, SGA_CALIBRATION_ENTRIES>> gu32KavelAfeSgaTable; ///< the stages' offsets
    TKavelAfeRegStru gu32KavelAfeRegTable;
    PaTable gu32InoutPaRegTable = UNCALIBRATED_PA_TABLE;
    PaTable gu32InoutLinkPaRegTable = UNCALIBRATED_PA_TABLE;

    /// As written at start-up; only ddac follows the chip, and rms the GPO setters.
    TKavelAfeParameterStru gu32InoutAfeParameter;
    PaGain gu32InoutPaParameter = PA_DEFAULT_GAIN;
    bool g_bEnSmb = false;
    bool mbEnLimitLink = false; ///< input buffer 1 is in use, not buffer 0
};

PerCardChannel<FrontEnd> frontEnds;
PerCard<bool> g_bEnNco;

Bridge kavelBridge(int chan) {
    return {gu32PeripheralRegAddrTable[chan].kavel_addr, gu32PeripheralRegAddrTable[chan].kavel_data, STEP_PAUSE};
}

Bridge paBridge(int chan, s64 stepPause) {
    return {gu32PeripheralRegAddrTable[chan].pa_addr, gu32PeripheralRegAddrTable[chan].pa_data, stepPause};
}

/// Null for a code that the table lacks.
template <class Row>
const Row* rowFor(std::span<const Row> table, int code) {
    // KEEP_DDAC is -1, so it gives null here too.
    return code >= 0 && code < std::ssize(table) ? &table[static_cast<size_t>(code)] : nullptr;
}

bool holds(std::span<const u32> table, size_t words) {
    if (table.size() < words)
        LOG("A front-end table has %zu words, not %zu\n", table.size(), words);
    return table.size() >= words;
}

// The caller must have checked the length with `holds`, since `subspan` does not. Words 2 to 15
// become codes 0 to 13.
void loadDdacCodes(DdacCodes& codes, std::span<const u32> regTable) {
    std::ranges::transform(regTable.subspan(REG_TABLE_FIRST_DDAC, DDAC_CODES), codes.begin(),
                           [](u32 word) { return static_cast<u16>(word); });
}

bool loadPaSteps(PaTable& table, std::span<const u32> pairs, size_t steps) {
    if (!holds(pairs, 2 * steps))
        return false;
    // A step takes two words, register 0 first: entry 21 comes from words 42 and 43.
    for (size_t step = 0; step < steps; ++step)
        table[step] = {static_cast<u16>(pairs[2 * step]), static_cast<u16>(pairs[2 * step + 1])};
    return true;
}

// Records the gain too, because DevPeri_SetPShiftAmpl compares with it and DevPeri_KavelPaInit
// sends it again.
TDevStatusEm writePaGain(int card, int chan, PaGain gain) {
    frontEnds[card][chan].gu32InoutPaParameter = gain;
    TDevStatusEm status = Fun_KavelPaWrite(card, chan, 0, gain.Reg00);
    return status |= Fun_KavelPaWrite(card, chan, 1, gain.Reg01);
}

TDevStatusEm writeGpo(int card, int chan, Field gpo, bool on) {
    u16& rms = frontEnds[card][chan].gu32InoutAfeParameter.rms;
    if (gpo.from(rms) == on)
        return DEV_NO_ERR;
    // Changes one bit and keeps the rest: from 0x01E4, gpo0 on gives 0x03E4 and gpo1 on gives
    // 0x05E4.
    rms = static_cast<u16>(gpo.replacedIn(rms, on));
    return Fun_KavelAfeWrite(card, chan, KAVEL_RMS, rms);
}

/// The buffer in use goes off before the other comes on.
void selectInputBuffer(int card, int chan, bool limitLink) {
    // Both words start from the remembered ones, so the calibrated low 7 bits survive and only bit
    // 8 changes. Without calibration, turning the limit link on writes 0x00C0 to buffer 0 and then
    // 0x01C0 to buffer 1.
    const TKavelAfeParameterStru& words = frontEnds[card][chan].gu32InoutAfeParameter;
    const ChipWrite buffer0{KAVEL_INBUF0, inbuf_npd.replacedIn(words.inbuf0, !limitLink)};
    const ChipWrite buffer1{KAVEL_INBUF1, inbuf_npd.replacedIn(words.inbuf1, limitLink)};
    const ChipWrite offThenOn[] = {limitLink ? buffer0 : buffer1, limitLink ? buffer1 : buffer0};
    kavelBridge(chan).writeAll(card, offThenOn);
}

void writeFineStep(int card, int chan, const FineStep& step, bool limitLink) {
    const FrontEnd& frontEnd = frontEnds[card][chan];
    const auto writeStage = [&](KavelRegister stage, Field offset, const SgaSetting& setting) {
        u32 word = limitLink ? setting.limitLinkWord : setting.word;
        // Without a calibration the word keeps its middle offset. With one, an entry 3 of 0x15
        // turns SGA1's 0x0E20 into 0x0E15.
        if (const auto& offsets = frontEnd.gu32KavelAfeSgaTable)
            word = offset.replacedIn(word, (*offsets)[setting.offsetEntry]);
        Fun_KavelAfeWrite(card, chan, stage, word);
    };
    writeStage(KAVEL_SGA1, sga1_vos, step.sga1);
    writeStage(KAVEL_SGA2, sga2_vos, step.sga2);
    writeStage(KAVEL_SGA3, sga3_vos, step.sga3);

    const u16* ddac = rowFor<u16>(frontEnd.gu32KavelAfeRegTable.kavel_afe_30_reg, step.ddac);
    // Leaves the DDAC alone for the differential output, for steps with KEEP_DDAC, and when the
    // code is already set.
    if (!frontEnd.g_bEnSmb && ddac && *ddac != frontEnd.gu32InoutAfeParameter.ddac)
        DevPeri_SetKavelOffSet(card, chan, *ddac);
}

/// Only the differential output takes its gain from the PA.
PaGain paGainFor(const FrontEnd& frontEnd, int fine, bool limitLink, bool nco) {
    // For the other output this returns the present gain, so the caller sees no change and writes
    // nothing.
    if (nco)
        return frontEnd.g_bEnSmb ? frontEnd.gu32InoutPaRegTable[PA_NCO_STEP] : frontEnd.gu32InoutPaParameter;
    if (!frontEnd.g_bEnSmb || fine > PA_TOP_STEP)
        return PA_DEFAULT_GAIN;
    // The tables run in opposite directions: fine code 5 is entry 5 with the limit link, but entry
    // 16 without it.
    return limitLink ? frontEnd.gu32InoutLinkPaRegTable[fine] : frontEnd.gu32InoutPaRegTable[PA_TOP_STEP - fine];
}

} // namespace

TDevStatusEm Fun_KavelAfeWrite(int card, int chan, u32 address, u32 data) {
    return kavelBridge(chan).write(card, address, data);
}

TDevStatusEm Fun_KavelAfeRead(int card, int chan, u32 address, u32& data) {
    return kavelBridge(chan).read(card, address, data);
}

TDevStatusEm Fun_KavelPaWrite(int card, int chan, u32 address, u32 data) {
    // No step pause here, because the poll below does the waiting.
    const Bridge bridge = paBridge(chan, 0);
    const TDevStatusEm status = bridge.write(card, address, data);
    // The bit is read before each pause, so a word that is already out costs no wait. The returned
    // status is that of the bridge write alone.
    for (int poll = 0; poll < PA_DONE_POLLS && !pa_wrdone.from(readRegister(card, bridge.addressRegister)); ++poll)
        platform::pauseMicroseconds(1);
    return status;
}

TDevStatusEm Fun_KavelPaRead(int card, int chan, u32 address, u32& data) {
    return paBridge(chan, STEP_PAUSE).read(card, address, data);
}

TDevStatusEm DevPeri_KavelAfeInit(int card, int chan) {
    FrontEnd& frontEnd = frontEnds[card][chan];
    const TKavelAfeRegStru& calibrated = frontEnd.gu32KavelAfeRegTable;
    // Words not named here return to their start-up defaults. The DDAC gets calibrated code 0,
    // which goes with fine code 0.
    frontEnd.gu32InoutAfeParameter = {.inbuf1 = calibrated.kavel_afe_25_reg,
                                      .inbuf0 = calibrated.kavel_afe_27_reg,
                                      .ddac = calibrated.kavel_afe_30_reg[0]};

    TDevStatusEm status = DEV_NO_ERR;
    for (const auto& row : KAVEL_START_UP)
        status |= Fun_KavelAfeWrite(card, chan, row.address, frontEnd.gu32InoutAfeParameter.*row.word);
    return status;
}

TDevStatusEm DevPeri_KavelPaInit(int card, int chan) {
    u32 id = 0;
    Fun_KavelAfeRead(card, chan, KAVEL_ID, id);
    // Sends the remembered gain, which is a calibrated one if DevPeri_SetKavelPaPara has run
    // before.
    TDevStatusEm status = writePaGain(card, chan, frontEnds[card][chan].gu32InoutPaParameter);
    status |= Fun_KavelPaWrite(card, chan, 2, PA_REG02);
    return status |= Fun_KavelPaWrite(card, chan, 3, PA_REG03);
}

// A code that both ranges have gives the same total: code 2 is gpo1 alone (-14 dB) in the low
// range, but +14 dB with gpo0 (-28 dB) in the high one. Only the low range has code 4, at -42 dB.
TDevStatusEm DevPeri_SetLShiftAmpl(int card, int chan, int coarse, bool highRange) {
    const auto* step = highRange ? rowFor<CoarseSwitches>(HIGH_RANGE_COARSE_STEPS, coarse)
                                 : rowFor<CoarseSwitches>(COARSE_STEPS, coarse);
    if (!step)
        return DEV_NO_ERR;
    TDevStatusEm status = DevPeri_SetAMP595Gain(card, chan, step->gain14);
    return status |= Fun_KavelAfeWrite(card, chan, KAVEL_RMS,
                                       KAVEL_DEFAULTS.rms | gpo1.holding(step->minus14) | gpo0.holding(step->minus28));
}

void DevPeri_SetPShiftAmpl(int card, int chan, int fine, bool limitLink) {
    // Also guards the direct index into FINE_STEPS below.
    if (!isFineGain(fine))
        return;
    FrontEnd& frontEnd = frontEnds[card][chan];
    if (std::exchange(frontEnd.mbEnLimitLink, limitLink) != limitLink)
        selectInputBuffer(card, chan, limitLink);

    const bool nco = g_bEnNco[card];
    // The NCO table ends at code 14, so codes 15 to 30 leave the stages and the DDAC as they are.
    if (const auto* step = nco ? rowFor<FineStep>(NCO_FINE_STEPS, fine) : &FINE_STEPS[fine])
        writeFineStep(card, chan, *step, limitLink);
    if (const PaGain gain = paGainFor(frontEnd, fine, limitLink, nco); gain != frontEnd.gu32InoutPaParameter)
        writePaGain(card, chan, gain);
}

TDevStatusEm DevPeri_SetKavelGpo0(int card, int chan, bool on) {
    return writeGpo(card, chan, gpo0, on);
}

TDevStatusEm DevPeri_SetKavelGpo1(int card, int chan, bool on) {
    return writeGpo(card, chan, gpo1, on);
}

// Recording the code lets writeFineStep skip an unchanged one. A later fine step with another
// calibrated code replaces what was set here.
TDevStatusEm DevPeri_SetKavelOffSet(int card, int chan, int code) {
    u16& ddac = frontEnds[card][chan].gu32InoutAfeParameter.ddac;
    ddac = static_cast<u16>(code);
    return Fun_KavelAfeWrite(card, chan, KAVEL_DDAC, ddac);
}

TDevStatusEm DevPeri_SetKavelAmpl(int card, int chan, int trim) {
    return Fun_KavelAfeWrite(card, chan, KAVEL_AMPLITUDE_TRIM, static_cast<u32>(trim));
}

void DevPeri_SetNcoEn(int card, bool on) {
    g_bEnNco[card] = on;
}

void DevPeri_SetSmbState(int card, int chan, bool differential) {
    frontEnds[card][chan].g_bEnSmb = differential;
}

// Builds on the default word, not on a read: a divider code of 1 turns 0x0103 into 0x0143.
TDevStatusEm DevPeri_SetKavelSyncDiv(int card, int chan, int divider) {
    return Fun_KavelAfeWrite(card, chan, KAVEL_COMPARATOR,
                             comp_div.replacedIn(KAVEL_DEFAULTS.comp, int{syncDividerCode(divider)}));
}

TDevStatusEm DevPeri_SetKavelSyncPol(int card, int chan, bool polarity) {
    return gU32InoutAfeKavelSyncPol(card).write(TKavelAfeSyncPolUnion::sync_pol[chan], polarity);
}

TDevStatusEm DevPeri_SetSmbEn(int card, int chan, bool on) {
    return g_u32SmbEnCtrl(card).write(TSmbEnCtrlUnion::smb_out_en[chan], on);
}

TDevStatusEm DevPeri_SetPseudoDiffEn(int card, int chan, bool on) {
    return g_u32SmbEnCtrl(card).write(TSmbEnCtrlUnion::pseudo_diff_en[chan], on);
}

TDevStatusEm DevPeri_SetKavelAfePara(int card, int chan, std::span<const u32> sgaTable, std::span<const u32> regTable,
                                     bool apply) {
    if (!apply)
        return DEV_NO_ERR;
    // Both lengths are checked before anything is stored, so the old calibration is never half
    // replaced.
    if (!holds(sgaTable, SGA_CALIBRATION_ENTRIES) || !holds(regTable, REG_TABLE_WORDS))
        return DEV_PARAMETER_ERR;

    FrontEnd& frontEnd = frontEnds[card][chan];
    std::ranges::copy(sgaTable.first(SGA_CALIBRATION_ENTRIES), frontEnd.gu32KavelAfeSgaTable.emplace().begin());
    TKavelAfeRegStru& calibrated = frontEnd.gu32KavelAfeRegTable;
    // The table supplies only the low 7 bits, so the power bit keeps its default: 0x00C0 with 0x30
    // becomes 0x00B0, and buffer 1 is still off.
    calibrated.kavel_afe_25_reg = static_cast<u16>(inbuf_oscak.replacedIn(KAVEL_DEFAULTS.inbuf1, regTable[0]));
    calibrated.kavel_afe_27_reg = static_cast<u16>(inbuf_oscak.replacedIn(KAVEL_DEFAULTS.inbuf0, regTable[1]));
    loadDdacCodes(calibrated.kavel_afe_30_reg, regTable);
    // Writes the start-up words to the stages; the new stage offsets first reach the chip with the
    // next fine gain.
    return DevPeri_KavelAfeInit(card, chan);
}

TDevStatusEm DevPeri_SetKavelAfeSmbPara(int card, int chan, std::span<const u32> regTable) {
    if (!holds(regTable, REG_TABLE_WORDS))
        return DEV_PARAMETER_ERR;
    loadDdacCodes(frontEnds[card][chan].gu32KavelAfeRegTable.kavel_afe_smb_30_reg, regTable);
    return DEV_NO_ERR;
}

TDevStatusEm DevPeri_SetKavelPaPara(int card, int chan, std::span<const u32> pairs) {
    PaTable& table = frontEnds[card][chan].gu32InoutPaRegTable;
    // Written whichever output is in use. Outside NCO mode, the next fine gain returns the PA to
    // PA_DEFAULT_GAIN if the output is not differential.
    return loadPaSteps(table, pairs, PA_STEPS) ? writePaGain(card, chan, table[PA_TOP_STEP]) : DEV_PARAMETER_ERR;
}

// Only stores the pairs; the PA gets one when a fine gain is next set for the differential output
// with the limit link on.
TDevStatusEm DevPeri_SetLinkKavelPaPara(int card, int chan, std::span<const u32> pairs) {
    PaTable& table = frontEnds[card][chan].gu32InoutLinkPaRegTable;
    return loadPaSteps(table, pairs, PA_LINK_STEPS_LOADED) ? DEV_NO_ERR : DEV_PARAMETER_ERR;
}

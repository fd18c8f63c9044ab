// Calibration procedures and tables. Nothing here is cached. For a card that is not registered these do nothing and
// leave their outputs alone.
#pragma once

#include "fgen/dev/dev_enum.h"

#include <span>

void IviFgen_ConfigureDdrRst(int card, bool reset);

/// The taps that the card's DDR calibration found. Reads nothing unless `ddrInit`; `channel` makes no difference.
void IviFgen_ReadDdrCalData(int card, int channel, bool ddrInit, u32& coarseTap, u64& writeLevelTaps, u64& mprTaps,
                            u64& prbsDqsTaps, u64& dqIdelayTaps, u32& deviceTemp);

/// Loads stored taps and restarts the DDR calibration.
void IviFgen_WriteDdrCalData(int card, u32 coarseTap, u64 writeLevelTaps, u64 mprTaps, u64 prbsDqsTaps,
                             u64 dqIdelayTaps, u32 deviceTemp);

void IviFgen_ReadDdrCalCompleteStatus(int card, u32& complete);

/// Calibrates the link between the main board and the card anew.
void IviFgen_ConfigureCalibrationPpu(int card);

void IviFgen_ConfigureNcoState(int card, bool on);

/// `freq` in µHz, cut to whole hertz.
void IviFgen_ConfigureNcoFreq(int card, s64 freq);

/// The DAC's constant output, which the NCO then modulates.
void IviFgen_ConfigureNcoCode(int card, int code);

/// The two outputs of the DAC that trims the reference frequency.
void IviFgen_ConfigureCalibrationFreq(int card, int codeA, int codeB);

/// A fine gain step, a coarse gain step and the amplitude trim, written past the cache of the basic waveform.
void IviFgen_ConfigureCalibrationShiftAttr(int card, int channel, int fineGain, bool limitLink);
void IviFgen_ConfigureCalibrationHighAttr(int card, int channel, int coarseGain, bool highRange);
void IviFgen_ConfigureCalibrationKavelAmplCofe(int card, int channel, int trim);

/// The amplitude-to-gain bounds of the single-ended and of the differential path: rows of five values, end to end.
void IviFgen_ConfigureSquareAmplAttrRangeMaxMin(int card, int channel, std::span<const s64> rows);
void IviFgen_ConfigureSquareAmplDiffAttrRangeMaxMin(int card, int channel, std::span<const s64> rows);

/// The power amplifier's register table of the normal path (46 words) and of the limit-link path (40 words).
void IviFgen_ConfigureKavelPaAttrRange(int card, int channel, std::span<const u32> table);
void IviFgen_ConfigureLinkKavelPaAttrRange(int card, int channel, std::span<const u32> table);

/// The phase calibration across `cardCount` cards, registered or not: with a stored delay for each slot, and the
/// variant that measures the fine delays.
void IviFgen_ConfigurePhaseDelay(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> delays);
void IviFgen_ConfigurePhaseDelayV2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays);

void IviFgen_ReadCardDna(int card, u64& dna);

/// The ADC of the external-modulation input, and the duty (%) of the PWM that offsets it.
void IviFgen_ReadExtModulationCalData(int card, int channel, s32& value);
void IviFgen_ConfigureExtModulationCalData(int card, int channel, f32 duty);

void IviFgen_ReadOxpState(int card, int channel, bool& overTemperature, bool& overVoltage);

/// The duty (%) of the PWM that sets the over-temperature threshold.
void IviFgen_ConfigureOtPwm(int card, int channel, f64 duty);

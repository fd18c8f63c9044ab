// The channel source's way to the pattern generator, and the pattern's hand-off to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"

// Carries pattern settings between a channel source and its m_advance object, and hands the
// resulting pattern to the driver. Simple settings go straight down with em_ApiChanId, while the
// input type, the block coding, the file path and the apply run inside whileLoading. Getters copy
// out what m_advance holds at that moment. Pattern2Drv does not take its data from these calls but
// reads the CApiPattern object that m_advance owns a pointer to, so the settings must be in place
// there before it runs.
ApiStatus CApiSource::ApiSourceAdvance_SetPatternState(bool on) {
    return m_advance->ApiAdvance_SetPatternState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetPatternState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternVoltageType(PatternVoltageTypeEnum preset) {
    return m_advance->ApiAdvance_SetPatternVoltageType(preset, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternVoltageType(PatternVoltageTypeEnum& preset) const {
    return copyOut(preset, m_advance->ApiAdvance_GetPatternVoltageType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternBaud(s64 rate) {
    return m_advance->ApiAdvance_SetPatternBaud(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternBaud(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetPatternBaud());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternEncodeType(PatternEncodeTypeEnum lineCode) {
    return m_advance->ApiAdvance_SetPatternEncodeType(lineCode, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternEncodeType(PatternEncodeTypeEnum& lineCode) const {
    return copyOut(lineCode, m_advance->ApiAdvance_GetPatternEncodeType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternDataType(PatternDataTypeEnum notation) {
    return m_advance->ApiAdvance_SetPatternDataType(notation, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternDataType(PatternDataTypeEnum& notation) const {
    return copyOut(notation, m_advance->ApiAdvance_GetPatternDataType());
}

// The text is a view, not a copy, so the caller's characters must stay alive until the call
// returns.
ApiStatus CApiSource::ApiSourceAdvance_SetPatternData(std::string_view text) {
    return m_advance->ApiAdvance_SetPatternData(text, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternData(RString& text) const {
    return copyOut(text, m_advance->ApiAdvance_GetPatternData());
}

// The lambda captures by reference, which holds good only while this call is running; whileLoading
// must not keep it for later.
ApiStatus CApiSource::ApiSourceAdvance_SetPatternDataInputType(PatternDataInputTypeEnum input) {
    return whileLoading(em_ApiChanId,
                        [&] { return m_advance->ApiAdvance_SetPatternDataInputType(input, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternDataInputType(PatternDataInputTypeEnum& input) const {
    return copyOut(input, m_advance->ApiAdvance_GetPatternDataInputType());
}

// This flag and the B8B10 one are passed down separately. Nothing at this level switches one off
// when the other is switched on.
ApiStatus CApiSource::ApiSourceAdvance_SetPatternB4B5En(bool on) {
    return whileLoading(em_ApiChanId, [&] { return m_advance->ApiAdvance_SetPatternB4B5En(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternB4B5En(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetPatternB4B5En());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternB8B10En(bool on) {
    return whileLoading(em_ApiChanId, [&] { return m_advance->ApiAdvance_SetPatternB8B10En(on, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternB8B10En(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetPatternB8B10En());
}

// The starting disparity is passed down whether or not B8B10 is on, so the two can be set in
// either order as far as this layer is concerned.
ApiStatus CApiSource::ApiSourceAdvance_SetPatternB8B10Disparity(Pattern8B10BDisparityEnum start) {
    return whileLoading(em_ApiChanId,
                        [&] { return m_advance->ApiAdvance_SetPatternB8B10Disparity(start, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternB8B10Disparity(Pattern8B10BDisparityEnum& start) const {
    return copyOut(start, m_advance->ApiAdvance_GetPatternB8B10Disparity());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPatternFilePath(std::string_view path) {
    return whileLoading(em_ApiChanId, [&] { return m_advance->ApiAdvance_SetPatternFilePath(path, em_ApiChanId); });
}

ApiStatus CApiSource::ApiSourceAdvance_GetPatternFilePath(RString& path) const {
    return copyOut(path, m_advance->ApiAdvance_GetPatternFilePath());
}

// There is no matching setter: the kind of file can only be read through this class, while the
// path is what a caller sets.
ApiStatus CApiSource::ApiSourceAdvance_GetPatternFileDataType(FileDataTypeEnum& kind) const {
    return copyOut(kind, m_advance->ApiAdvance_GetPatternFileDataType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPartternApply() {
    return whileLoading(em_ApiChanId, [&] { return m_advance->ApiAdvance_SetPartternApply(em_ApiChanId); });
}

// Works in two stages on one hand-off: write sets up the output and loads the sequence list, then
// loadRawFile deals with the pattern's raw file. The returned status is that of the second stage
// alone. m_Pattern is dereferenced at once, so it must exist by then.
ApiStatus CApiSource::Pattern2Drv() {
    // The edge is fixed at 2000 ps, or 2 ns, whatever the baud rate. At 100 million bits a second
    // a bit lasts 10 ns, so the edge takes a fifth of it.
    constexpr s64 EDGE_PS = 2000;
    const CApiPattern& pattern = *m_advance->m_Pattern;
    // Named, not a temporary, because it is needed again after write.
    AwgHandOff handOff({m_s32ViCard, m_s32IviChan});
    handOff.write([&](const AwgOutput& output) {
        output.setClock({FILTER_EDGE_ADJUST, pattern.GetPatternConfigBaud(), EDGE_PS});
        output.setArbFlag(false);
        // Comes after the clock and before the load, the same order as in the multi-tone and PRBS
        // hand-offs that load samples.
        output.setWaitLevel();
        output.loadList(pattern.getAwgSeqConfig());
    });
    return handOff.loadRawFile(pattern);
}

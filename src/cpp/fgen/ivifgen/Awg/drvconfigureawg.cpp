/*
 * Passes the settings of the arbitrary waveform path to the device layer through a record for each
 * channel. The init callback adds a card's records and the destroy callback removes them; in
 * between, each configure function looks its record up by card and channel and works on it inside
 * with(). Most settings are attributes tied to their own device-writing function, while the filter
 * unit's five values are compared and stored by hand.
 */
#include "fgen/ivifgen/Awg/drvconfigureawg.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"

namespace {

struct AwgRecord : DrvChannel {
    // Starts as zeros, so a first request that consists of zeros writes nothing.
    std::array<s64, 5> sfuValues{}; ///< in the order of IviFgen_ConfigureAwgSfu()'s parameters
    TDrvstruGenericData<bool, IviFgen_AttrAWG_EnPrbs_WriteDevice> prbsEnabled{*this};
    TDrvstruGenericData<s64, IviFgen_AttrAWG_PrbsEdgeTime_WriteDevice> prbsEdgeTime{*this};
    TDrvstruGenericData<PrbsSetting, IviFgen_AttrAWG_PrbsPolynomial_WriteDevice> prbs{*this};
    TDrvstruGenericData<AnalogLevels, IviFgen_AttrAWG_AnalogLevel_WriteDevice> levels{*this};
    TDrvstruGenericData<bool, IviFgen_AttrAWG_EnIQ_WriteDevice> iqEnabled{*this};
    TDrvstruGenericData<s64, IviFgen_AttrAWG_NcoFreq_WriteDevice> ncoFreq{*this};
    TDrvstruGenericData<bool, IviFgen_AttrAWG_ArbFlag_WriteDevice> arbFlag{*this};
    TDrvstruGenericData<int, IviFgen_AttrAWG_FirstValue_WriteDevice> firstValue{*this};
};

Family<AwgRecord> m_AwgStorage;

} // namespace

void IviFgen_AttrAwg_InitCallback(int card) {
    m_AwgStorage.add(card);
}

int IviFgen_AwgDestoryCallback(int card) {
    return m_AwgStorage.remove(card);
}

int IviFgen_ConfigureAwgSfu(int card, int channel, int workMode, int vsrMode, s64 sampleRate, s64 edgeTime,
                            int markerResolution) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) {
        const decltype(awg.sfuValues) requested{workMode, vsrMode, sampleRate, edgeTime, markerResolution};
        for (size_t i = 0; i < requested.size(); ++i) {
            // The device function runs once for each value that differs, with the full set of
            // parameters each time. A request that changes only sampleRate and edgeTime runs it
            // twice, and a repeated request not at all.
            if (requested[i] != awg.sfuValues[i])
                IviFgen_AttrAWGSFU_WriteDevice(card, channel, workMode, vsrMode, sampleRate, edgeTime,
                                               markerResolution);
        }
        // Must follow the loop, which compares against the previous request.
        awg.sfuValues = requested;
    });
}

int IviFgen_ConfigurePrbs(int card, int channel, bool enable, s64 edgeTime, s64 bitRate, int order) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) {
        awg.prbsEnabled.update(enable);
        awg.prbsEdgeTime.update(edgeTime);
        // Bit rate and order form one value, so a change of either passes both on.
        awg.prbs.update({bitRate, order});
    });
}

int IviFgen_ConfigureIQModulation(int card, int channel, bool enable, s64 ncoFreqHz) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) {
        // Calibration tunes the NCO too, so the cache cannot vouch for it when IQ mode begins.
        if (enable && !awg.iqEnabled.value())
            IviFgen_AttrAWG_NcoFreq_WriteDevice(card, channel, ncoFreqHz);
        // Has to come after the test above, which needs to know whether IQ mode was on before this
        // call.
        awg.iqEnabled.update(enable);
        awg.ncoFreq.update(ncoFreqHz);
    });
}

int IviFgen_ConfigureAwgArbFlag(int card, int channel, bool arbFlag) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) { awg.arbFlag.update(arbFlag); });
}

int IviFgen_ConfigureAnalogLevel(int card, int channel, int stopLevel, int waitLevel) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) { awg.levels.update({stopLevel, waitLevel}); });
}

int IviFgen_ConfigureWaitFirstValue(int card, int channel, int firstValue) {
    return m_AwgStorage.with(card, channel, [=](AwgRecord& awg) { awg.firstValue.update(firstValue); });
}

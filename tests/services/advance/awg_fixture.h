// The services on simulated cards, in the test's own process, with the downloads captured.
#pragma once

#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/instrument_lock.h"
#include "support/awg_memory.h"
#include "support/temp_root.h"
#include "utility/utility.h"

#include <gmock/gmock.h>

class AwgTest : public testing::Test {
protected:
    static constexpr int BUS = 3; ///< of channels 1 and 3

    void SetUp() override {
        root.adopt();
        root.installWaveLibrary();
        ASSERT_EQ(CApiFactory::Api_Create(), API_OK);
        lock.emplace();
        simulation::captureDownloads();
    }

    static CApiSource& source(ApiChan channel = API_CH1) { return *findSource(channel); }
    static support::AwgMemory takeMemory(int output) {
        return support::awgMemoryOf(simulation::takeDownloads(), BUS, output);
    }
    static void useOutputType(TOutputTypeEnum type) {
        ASSERT_EQ(CApiBase::findService<CApiUtility>(SERV_ID_UTILITY)->ApiUtility_SetOutputType(type, false), API_OK);
    }

    support::TempRoot root;
    std::optional<InstrumentLock> lock;
};

/// Of a single segment that plays for ever.
inline std::vector<u16> loopDescriptor(size_t length, int output) {
    return {
        0, static_cast<u16>(length << 10 | static_cast<size_t>(output) << 8), static_cast<u16>(length >> 6), 0, 2, 0, 0,
        0};
}

// What only a setup record or a state file can ask of a channel's limits.
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "include/type/units.h"
#include "platform/instrument_lock.h"
#include "support/temp_root.h"
#include "utility/display/display.h"

#include <gtest/gtest.h>

namespace {

class ModelLimits : public testing::Test {
protected:
    void SetUp() override {
        root.adopt();
        ASSERT_EQ(CApiFactory::Api_Create(), API_OK);
        lock.emplace();
    }

    /// The frequency that is left of the fastest sine when it becomes a ramp.
    static s64 fastestRamp() {
        CApiSource& source = *findSource(API_CH1);
        source.ApiSourceFunction_SetType(BASIC_WAVE_SIN);
        source.ApiSourceFrequency_SetFrequency(350 * MEGAHERTZ);
        source.ApiSourceFunction_SetType(BASIC_WAVE_RAMP);
        s64 frequency = 0;
        source.ApiSourceFrequency_GetFrequency(frequency);
        return frequency;
    }

    support::TempRoot root;
    std::optional<InstrumentLock> lock;
};

TEST_F(ModelLimits, OnlyAPositiveIntegerReplacesALimit) {
    findSource(API_CH1)->ApiSourceModel_SetstrRampFreqMax("3000000000000");
    for (const char* text : {"", "fast", "0", "-5", "4e12", "99999999999999999999"}) {
        findSource(API_CH1)->ApiSourceModel_SetstrRampFreqMax(text);
        EXPECT_EQ(fastestRamp(), 3 * MEGAHERTZ) << text;
    }
}

TEST_F(ModelLimits, HoldWhileThePanelShowsASampleRate) {
    CApiBase::findService<CApiDisplay>(SERV_ID_DISPLAY)->m_rateUnit.fill(DISPLAY_SRATE);
    EXPECT_EQ(fastestRamp(), 5 * MEGAHERTZ);
}

} // namespace

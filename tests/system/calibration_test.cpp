// Factory calibration by its commands, on channel 1: card index 2, output 0.
#include "support/bytes.h"
#include "system/channel_checks.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>

using support::packed;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr int UNCALIBRATED_GAIN = 63'100;

std::string fileOf(const std::string& stem) {
    return "/tarvo/data/cal_" + stem + "_card_2_chan0.hex";
}
const std::string DDR_FILE = "/tarvo/data/cal_ddr_card_2.hex";

/// The amplitude table that calibrateAmplitude() leaves.
const std::string AMPLITUDE_TABLE = packed(1, '\1', 1, 1, 8e6, 12e6, 1.25, 0.0, 0, 0, 0, 0);

class Calibration : public ServiceTest {
protected:
    /// Runs messages that must succeed.
    void run(const Lines& messages) {
        for (const std::string& message : messages) {
            const Outcome outcome = service.run(message);
            EXPECT_THAT(outcome.errors, IsEmpty()) << "after " << message;
            m_written.trace.insert(m_written.trace.end(), outcome.trace.begin(), outcome.trace.end());
        }
    }

    void restart() {
        service.restart();
        m_written.trace = service.takeTrace();
    }

    /// The value last written since the start, as its 8 hexadecimal digits; empty when there is none.
    std::string lastValue(const std::string& address) const { return lastWrite(m_written, address); }

    unsigned long registerValue(const std::string& address) const {
        return std::stoul(lastValue(address), nullptr, 16);
    }

    /// `gain` is in 1e-5 of the full scale.
    void expectGain(int gain) const { EXPECT_EQ(registerValue("3 0800001c"), gain * 65'535UL / 100'000); }

    /// Without the power amplifier the offset converter spans 4.6575 V, from -2.484 V on.
    void expectOffset(double volts) const {
        EXPECT_EQ(registerValue("3 04800300"), static_cast<unsigned long>((volts + 2.484) / 4.6575 * 65'535));
    }

    /// The range from 0.8 to 1.2 Vpp gives only 0.8 V for 1 V.
    void calibrateAmplitude() {
        run({"CAL:RANG 2,1,0.8,1.2,1,0,0,0", "CAL:WAVE 2,1,0,0,0", "CAL:SETV 2,1,1", "CAL:MEAS 2,1,0.8,0,0,0,0",
             "CAL:SAVE 1"});
    }

    Lines programsRun() const {
        Lines programs;
        std::istringstream log(service.log());
        for (std::string line; std::getline(log, line);) {
            if (const size_t start = line.find("/tarvo/tools/"); start != std::string::npos)
                programs.push_back(line.substr(start + std::strlen("/tarvo/tools/")));
        }
        return programs;
    }

    const support::TempRoot& root = service.root();

private:
    Outcome m_written;
};

TEST_F(Calibration, AWholeCalibrationOutlastsARestartAndEndsWithItsClearing) {
    calibrateAmplitude();
    run({"CAL:RANG 1,1,-2,2,1,0,3,0", "CAL:WAVE 1,1,0,3,0", "CAL:SETV 1,1,1", "CAL:MEAS 1,1,1.1,0.02,0,3,0",
         "CAL:SAVE 2"});
    run({"CAL:RANG 3,1,1000,101000,1,0,3,0", "CAL:WAVE 3,1,0,3,0", "CAL:SETV 3,1,101000",
         "CAL:MEAS 3,1,1.581138875,0,0,3,0", "CAL:SAVE 3"}); // a quarter too much at 101 kHz
    run({"CAL:RANG 5,1,0,4,1,0,3,0", "CAL:RANG 5,2,0,4,1,0,3,1", "CAL:MEAS 5,1,1.02,0,0,3,0",
         "CAL:MEAS 5,2,0.5,0,0,3,1", "CAL:SAVE 5"}); // 50 ohms take 2 % more than half
    EXPECT_EQ(root.read(fileOf("ac")), AMPLITUDE_TABLE);

    restart();
    run({"APPL:SIN 1000,1,0.5", "OUTP ON"});
    expectGain(74'812); // 1.25 times the middle between 0.566 and 0.631
    expectOffset(0.5 * 1.1 + 0.02);
    run({"FREQ 51000"});
    expectGain(67'331); // times the middle between 1 and 0.8
    run({"OUTP:LOAD 50", "FREQ 1000"});
    expectGain(76'308);
    expectOffset(0.5 * 1.02 * 1.1 + 0.02);
    run({"OUTP:LOAD INF", "VOLT 2"}); // in no range
    expectGain(UNCALIBRATED_GAIN);

    EXPECT_THAT(service.run("CAL:DATA:CLR 15").panel, ElementsAre("301 2957"));
    for (int start = 0; start < 2; ++start) {
        run({"APPL:SIN 1000,1.1,0.5", "VOLT 1", "OUTP ON"});
        EXPECT_FALSE(root.has(fileOf("ac")));
        expectGain(UNCALIBRATED_GAIN);
        expectOffset(0.5);
        restart();
    }
    EXPECT_THAT(service.log(), Not(HasSubstr("damaged")));
    EXPECT_EQ(registerValue("3 0c000000"), 0x9249U); // the default DDR record's coarse tap
}

TEST_F(Calibration, AChangeOfLoadAloneCorrectsThePlayingSignalForIt) {
    run({"CAL:RANG 5,1,0,4,1,0,3,0", "CAL:RANG 5,2,0,4,1,0,3,1", "CAL:MEAS 5,1,1.02,0,0,3,0",
         "CAL:MEAS 5,2,0.5,0,0,3,1", "CAL:SAVE 5", "APPL:SIN 1000,1,0.5", "OUTP ON"});
    const struct {
        std::string load;
        int gain;
        double offset;
    } LOADS[] = {{"50", 64'362, 0.51}, {"INF", UNCALIBRATED_GAIN, 0.5}, {"1000", 64'362, 0.51}};
    for (const auto& [load, gain, offset] : LOADS) {
        SCOPED_TRACE(load);
        run({"OUTP:LOAD " + load});
        expectGain(gain);
        expectOffset(offset);
    }
}

TEST_F(Calibration, TheSmallestAmplitudeIsScaledDownFromTheLowestRange) {
    run({"CAL:RANG 2,1,0.16,0.2,1,0,0,0", "CAL:SAVE 1", "VOLT 0.002"});
    expectGain(707); // 0.566 times 2 mV / 160 mV
}

TEST_F(Calibration, StimulusAndSetValueAreTheChannelsOwnSettings) {
    converse({
        {"CAL:WAVE 7,1,1,0,0;:FUNC?", "SQU"},
        answers("VOLT:OFFS?", 2),
        answers("CAL:WAVE 4,1,0,4,1;:VOLT?", 5),
        answers("CAL:SETV 4,1,2e6;:FREQ?", 2e6),
        answers("CAL:SETV 15,1,0.25;:VOLT?", 0.5),
        answers("CAL:WAVE 4,1,0,4,0;:VOLT?", 0.5), // this path has no stimulus
    });
}

/// One range of a square's amplitude, (low, high], below 2 V of peak voltage.
std::string squareAmplitudeTable(double low, double high, double k, double b = 0) {
    return packed(1, '\1', 1, 1, low, high, k, b, 0, 0, 0, 0);
}

std::string frontEndWords(unsigned word22) {
    std::vector<unsigned> words = {0xEA0, 0xCA0, 0xAA0, 0xE20, 0xC20, 0xA20, 0x7A0, 0x6A0, 0x760, 0x660, 0x720,
                                   0x620, 0x5A0, 0x560, 0x520, 0xC40, 0xCC0, 0x840, 0xD40, 0x8C0, 0x940, 0xC0};
    words.push_back(word22);
    words.resize(37, 0x8000);
    return support::bytesOf(words);
}

TEST_F(Calibration, StoredFilesAreReadByTheirRecordsAndRangesThatHoldNoValueMatchNothing) {
    const std::string TAIL(4, '\0');
    const std::string SQUARE = "FUNC SQU;:FUNC:SQU:TRAN ON;:VOLT 1";
    const std::string SQUARE_2 = "SOUR2:FUNC SQU;:SOUR2:FUNC:SQU:TRAN ON;:SOUR2:VOLT 1";
    const struct {
        std::string path;
        std::string content;
        std::vector<Step> conversation;
    } CASES[] = {
        // A fast square's amplitude trim is (1 V - B) / K; without a calibrated table it is not written.
        {"/tarvo/data/cal_squAmpl_card_3_chan0.hex",
         squareAmplitudeTable(0, 1e8, 0x1p-10),
         {{SQUARE_2}, {"SOUR2:REG? 0xFE2E", "1024"}}},
        {"/tarvo/data/cal_squAmpl_card_3_chan0.hex",
         squareAmplitudeTable(0, 1e8, 0x1p-10) + TAIL,
         {{SQUARE_2}, {"SOUR2:REG? 0xFE2E", "1024"}}},
        {fileOf("squAmpl"), squareAmplitudeTable(NAN, 1e8, 0x1p-10), {{SQUARE}, {"REG? 0xFE2E", "1"}}},
        {fileOf("squAmpl"), squareAmplitudeTable(0, INFINITY, 0x1p-10), {{SQUARE}, {"REG? 0xFE2E", "1024"}}},
        {fileOf("squAmpl"), squareAmplitudeTable(0, 1e8, NAN), {{SQUARE}, {"REG? 0xFE2E", "0"}}},
        {fileOf("squAmpl"), squareAmplitudeTable(0, 1e8, 0x1p-10, INFINITY), {{SQUARE}, {"REG? 0xFE2E", "0"}}},
        // Word 22 of the front-end set goes to the first input buffer, whose register keeps 9 bits.
        {"/tarvo/data/cal_Kavel_card_3_chan0.hex", frontEndWords(0xFFC5) + TAIL, {{"SOUR2:REG? 0xFE27", "453"}}},
        {"/tarvo/data/cal_Kavel_card_3_chan0.hex", frontEndWords(0xFFC5).substr(1), {{"SOUR2:REG? 0xFE27", "448"}}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        root.write(c.path, c.content);
        restart();
        converse(c.conversation);
    }
}

TEST_F(Calibration, BytesAfterAFileRecordChangeNothing) {
    std::vector<unsigned> words(96);
    std::iota(words.begin(), words.end(), 0x100);
    const struct {
        std::string path;
        std::string content;
        std::string message; ///< that uses the file
    } FILES[] = {
        {fileOf("peri"), packed(33.F, 44.F, 1e-9, 40.F, 0, 0.0, 0.F, 0), "FUNC SQU;:FUNC:SQU:TRAN ON;:FREQ 2500"},
        {DDR_FILE, support::bytesOf(words).substr(0, 192), ""},
        {"/tarvo/data/cal_freq_val.hex", packed(300), ""},
        {fileOf("Kavel_Pa"), support::bytesOf(words).substr(0, 368), ""},
        {"/tarvo/data/cal_ext_dac_val.hex", packed(1000.0, 300, 0), "SYST:TRIG:LEV 1"},
        {fileOf("ac"), AMPLITUDE_TABLE, "VOLT 1"},
    };
    const auto traceWith = [&](const std::string& path, const std::string& content, const std::string& message) {
        if (!content.empty())
            root.write(path, content);
        service.takeTrace();
        service.restart();
        Lines trace = service.takeTrace();
        const Lines used = service.run(message).trace;
        trace.insert(trace.end(), used.begin(), used.end());
        std::filesystem::remove(root.onHost(path));
        return trace;
    };
    for (const auto& [path, content, message] : FILES) {
        SCOPED_TRACE(path);
        // The first start makes the files that are made when they are missing, for the two after it.
        const Lines without = traceWith(path, "", message);
        const Lines whole = traceWith(path, content, message);
        EXPECT_NE(whole, without);
        EXPECT_EQ(traceWith(path, content + "tail", message), whole);
    }
}

TEST_F(Calibration, DamagedFilesAreNamedIgnoredAndLeftAlone) {
    const std::pair<std::string, std::string> FILES[] = {
        {fileOf("ac"), AMPLITUDE_TABLE.substr(0, AMPLITUDE_TABLE.size() - 1)},
        {fileOf("offset"), packed(0x7FFF'FFFF, '\1')},
        {fileOf("Kavel"), std::string(147, '\1')},
        {fileOf("Kavel_Pa"), std::string(200, '\1')},
        {fileOf("peri"), std::string(40, '\xFF')},
        {DDR_FILE, std::string(48, '\1')},
        {"/tarvo/data/cal_freq_val.hex", ""},
    };
    for (const auto& [path, content] : FILES)
        root.write(path, content);
    restart();
    run({"VOLT 1"});
    expectGain(UNCALIBRATED_GAIN);
    for (const auto& [path, content] : FILES) {
        EXPECT_THAT(service.log(), HasSubstr(path));
        EXPECT_EQ(root.read(path), content) << path;
    }
}

TEST_F(Calibration, AStepThatFailsSaysSo) {
    calibrateAmplitude();
    root.write(fileOf("offset") + "/in the way", "");
    converse({
        {"CAL:MEAS 2,1,0,0,0,0,0", {}, {-200}},
        {"CAL:MEAS 2,1,1,nan,0,0,0", {}, {-200}},
        {"CAL:MEAS 1,1,1e999,0,0,0,0", {}, {-200}},
        {"CAL:SAVE 1"},
        {"CAL:SAVE 2", {}, {-250}},
        {"CAL:DATA:CLR 3", {}, {-250}},
    });
    EXPECT_EQ(root.read(fileOf("ac")), AMPLITUDE_TABLE);
}

TEST_F(Calibration, PeripheralValuesWaitForTheirSaveWhileAFastSquarePlays) {
    run({"CAL:EXTM:SAVE 25", "CAL:OT:SAVE 50", "CAL:MEAS 14,0,1e-9,40,0,0,0", "FUNC SQU", "FUNC:SQU:TRAN ON"});
    run({"CAL:SAVE 14"});
    EXPECT_EQ(root.read(fileOf("peri")), packed(25.F, 50.F, 1e-9, 40.F, 0, 0.0, 0.F, 0));
    run({"FREQ 2500"});
    EXPECT_EQ(registerValue("3 218180a8"), 42U);

    restart();
    EXPECT_EQ(registerValue("3 04800520"), 0x3FFF'7FFFU); // half of the period
}

/// The duties are programmed at start from a whole record only; the fast square takes its offset trim from as much of
/// the record as the file holds, over what the start read.
TEST_F(Calibration, APeripheralFileShorterThanItsRecordProgramsNoDutyButTrimsAsFarAsItReaches) {
    // Both duties 55.5 %, and a trim of 1e-9 per µHz and 100: 101 at 1 kHz, 102 at 2 kHz.
    const std::string record = packed(55.5F, 55.5F, 1e-9, 100.F, 0, 0.0, 0.F, 0);
    const struct {
        size_t size;
        bool programmed;
        unsigned long at1kHz, at2kHz;
    } CASES[] = {
        {40, true, 101, 102},
        {30, false, 101, 102},
        {24, false, 101, 102}, // the older layout
        {16, false, 1, 2},     // B is the start's own, 0
    };
    for (const auto& [size, programmed, at1kHz, at2kHz] : CASES) {
        SCOPED_TRACE(size);
        root.write(fileOf("peri"), record.substr(0, size));
        restart();
        EXPECT_EQ(lastValue("3 04800520"), programmed ? "47097fff" : "");
        // The modulation duties of the card's outputs, as 12-bit codes from bit 1 (2272 for 55.5 %) and from bit 13
        // (819, the default 20 %).
        EXPECT_EQ(lastValue("3 04800a00"), programmed ? "006671c0" : "00666666");
        run({"FUNC SQU;:FUNC:SQU:TRAN ON;:FREQ 1000"});
        EXPECT_EQ(registerValue("3 218180a8"), at1kHz);
        run({"FREQ 2000"});
        EXPECT_EQ(registerValue("3 218180a8"), at2kHz);
        run({"FUNC SIN"});
    }
}

TEST_F(Calibration, ZeroFillsAndSavesTheFrontEndTables) {
    run({"ZERO 7,36", "ZERO 0,169", "ZERO 5,74", "ZERO 9,119", "ZERO 0,171", "ZERO 1,-1", "ZERO 1,179"});
    EXPECT_EQ(root.read(fileOf("Kavel")).substr(140), packed(0x8000, 7));
    EXPECT_EQ(root.read(fileOf("Kavel_Pa")), packed(5) + std::string(176, '\0') + packed(9) + std::string(184, '\0'));
}

TEST_F(Calibration, MaintenanceProgramsGetOnlyCheckedArguments) {
    converse({
        refused("CAL:CARD A$(reboot)"),
        refused("CAL:CARD " + std::string(23, 'A')),
        refused("CAL:MODE FOO"),
        {"CAL:DDR 101"},
        {"CAL:DDR 5"},
        {"CAL:CARD Ab12"},
        {"CAL4:DDR 1"},
    });
    EXPECT_THAT(programsRun(),
                ElementsAre("hwicap_test 0x10 0x00800000", "xspi_test 0x10 0x00F00000 Ab12 w",
                            "hwicap_test 0x10 0x00400000", "hwicap_test 0x8 0x800000", "hwicap_test 0x8 0x400000"));
    root.write("/tarvo/data/card3_dna.txt", "Ab12\nmore");
    converse({{"CAL2:CARD?", "Ab12"}});
}

TEST_F(Calibration, SharedValuesAndChannelsWithoutAService) {
    converse({
        {"CAL2:DAC 300"},
        {"CAL5:EXT:DATA 1.5,7"},
        {"CAL:PHAS:SAVE 10,20,-30;:CAL:SAVE 19"},
        {"CAL:EXT:DAC?", "8191"}, // the simulated comparator switches between 8191 and 8192
        {"CAL:OT?", "0"},
        {"CAL8:SAVE 1"},
        {"CAL101:EXTM 50"},
        {"CAL101:EXTM?"},
        refused("CAL9:SAVE 1"),
        refused("CAL:EXT:DATA 1.5"),
    });
    EXPECT_EQ(root.read("/tarvo/data/cal_freq_val.hex"), packed(300));
    EXPECT_EQ(root.read("/tarvo/data/cal_ext_dac_val.hex"), packed(1.5, 7, 0));
    EXPECT_EQ(root.read("/tarvo/data/cal_phase_val.hex"), packed(10, 20, -30));
}

} // namespace

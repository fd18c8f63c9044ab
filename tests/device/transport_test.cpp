/*
 * Checks the path from the register and download calls down to the bus: opening, error codes,
 * packets, batches and the retry after a CRC error. The simulation injects failures and keeps
 * totals, while the trace holds the traffic as text, with W for a register write, D for a data
 * transfer and P for a pause. Taking lines from the trace removes them, so each check sees only
 * what happened since the last one.
 */
#include "device/device_test.h"

#include "fgen/dev/cmu/packet.h"
#include "platform/crc32.h"

#include <cstring>
#include <numeric>

using support::TraceLines;
using testing::HasSubstr;

namespace {

// The numbers wrap to 0 after 65535, which the long download reaches. Neighbours always differ, so
// a shifted sample shows in the checksum.
std::vector<u16> countingSamples(size_t count) {
    std::vector<u16> samples(count);
    std::iota(samples.begin(), samples.end(), u16{1});
    return samples;
}

// The bus is fixed at 3, so this fits only CARD. The length is in bytes, twice the number of
// samples.
std::string dataLine(u32 address, std::span<const u16> samples) {
    char line[64];
    std::snprintf(line, sizeof line, "D 3 %08x %zu %08x", address, samples.size_bytes(),
                  platform::crc32(std::as_bytes(samples)));
    return line;
}

// The failed read leaves the caller's value alone, and the failed download still makes its pause
// of 50.
TEST_F(ClosedDeviceTest, NothingIsTransferredBeforeACardIsOpened) {
    u32 value = 7;
    EXPECT_EQ(DevCmu_ReadReg(CARD, 0x04000014, value), DEV_IO_ERR);
    EXPECT_EQ(value, 7U);
    EXPECT_EQ(DevCmu_WriteReg(CARD, 0x10, 1), DEV_IO_ERR);
    EXPECT_EQ(DevCmu_WriteData_SDIO_104package(CARD, 0, countingSamples(4), DATA_NORMAL), DEV_IO_ERR);
    EXPECT_EQ(trace.take(), TraceLines{"P 50"});
}

TEST_F(ClosedDeviceTest, OpeningIsTriedTenTimesAndTheCardIsDrivenAnyway) {
    simulation::failOpens(10);
    EXPECT_EQ(DevCmu_Open(CARD), DEV_IO_ERR);
    EXPECT_EQ(trace.take(), TraceLines(10, "P 1000000"));
    EXPECT_EQ(DevCmu_WriteReg(CARD, 0x10, 1), DEV_NO_ERR);

    // Nine failures leave the tenth and last attempt to succeed.
    simulation::failOpens(9);
    EXPECT_EQ(DevCmu_Open(CARD), DEV_NO_ERR);
    EXPECT_EQ(DevCmu_Open(DEV_CARD1), DEV_IO_ERR) << "an empty slot";
}

TEST_F(DeviceTest, RegistersKeepTheirByteOrderOnTheBusOfTheirBoard) {
    for (const int card : {0, CARD, 4, 5})
        EXPECT_EQ(DevCmu_WriteReg(card, 0x10, 0x11223340 + card), DEV_NO_ERR);
    EXPECT_EQ(trace.take(), (TraceLines{"W 1 00000010 11223340", "W 3 00000010 11223342", "W 0 00000010 11223344",
                                        "W 5 00000010 11223345"}));
    u32 value = 0;
    DevCmu_ReadReg(CARD, 0x10, value);
    EXPECT_EQ(value, 0x11223342U);
    DevCmu_ReadReg(DEV_CARD1, 0x10, value);
    EXPECT_EQ(value, 0U) << "an empty slot";
}

// Cards -1 and 6 lie just outside the valid range 0 to 5. A bad card leaves the value that was to
// be read untouched, whereas a failed transfer sets it to 0.
TEST_F(DeviceTest, FailuresAreReported) {
    u32 value = 7;
    for (const int card : {-1, 6}) {
        EXPECT_EQ(DevCmu_ReadReg(card, 0, value), DEV_PARAMETER_ERR);
        EXPECT_EQ(DevCmu_WriteReg(card, 0, 1), DEV_PARAMETER_ERR);
        EXPECT_EQ(DevCmu_WriteData_SDIO_104package(card, 0, countingSamples(4), DATA_NORMAL), DEV_PARAMETER_ERR);
        Dev_SetSquaEn(card, 9, true);
    }
    EXPECT_EQ(value, 7U);

    simulation::failTransfers(4);
    EXPECT_EQ(DevCmu_ReadReg(CARD, 0x04000014, value), DEV_READ_ERR);
    EXPECT_EQ(value, 0U);
    EXPECT_EQ(DevCmu_WriteReg(CARD, 0, 1), DEV_WRITE_ERR);
    EXPECT_EQ(DevCmu_WriteData_SDIO_104package(CARD, 0, countingSamples(4), DATA_NORMAL), DEV_WRITE_ERR);
    EXPECT_EQ(trace.takeWrites(), TraceLines{});
}

TEST(Packet, AShortOneIsPaddedWithZerosOverWhatTheBufferHeld) {
    // The fill of 0xEE would show in the last words if the padding were left out.
    std::vector<std::byte> buffer(MAX_BATCH_BYTES, std::byte{0xEE});
    const u16 samples[] = {0x0102, 0x0304, 0x0506};
    const PackedBatch batch =
        packBatch({3, 0x3000, 4}, 0x80000100, std::as_bytes(std::span(samples)), BatchBuffer(buffer));

    // Five header words and 6 bytes of samples make 26 bytes, padded to 32.
    ASSERT_EQ(batch.size, 32U);
    Values words(8);
    std::memcpy(words.data(), buffer.data(), batch.size);
    EXPECT_EQ(words, (Values{0x12345678, 0x3000, 0x80000100, 1, 0, 0x03040102, 0x0506, 0}));
    EXPECT_EQ(xorWords(std::span(buffer).subspan(20, 8)), 0x03040404U);
}

// Three header words and 122 samples are 12 + 244 = 256 bytes, so sample 123 opens a second
// packet, whose address is 244 bytes further on.
TEST(Packet, CompactOnesCarry122Samples) {
    std::vector<std::byte> buffer(MAX_BATCH_BYTES);
    const auto samples = countingSamples(123);
    const PackedBatch batch =
        packCompactBatch({3, 0x3000, 4}, 0x1000, std::as_bytes(std::span(samples)), BatchBuffer(buffer));

    ASSERT_EQ(batch.size, 512U);
    Values second(4);
    std::memcpy(second.data(), &buffer[256], 16);
    EXPECT_EQ(second, (Values{0x0004BC47, 0x1000 + 244, 1, 123}));
}

TEST_F(DeviceTest, ALongDownloadIsSplitIntoBatchesOf511Packets) {
    simulation::captureDownloads();
    // 511 full packets of 128 samples fill the first batch, two more make the second, and the
    // single sample left over goes in a batch of its own.
    auto samples = countingSamples(511 * 128 + 2 * 128 + 1);
    Dev_SetSequenceWave(CARD, 1, samples);

    // The odd last sample is sent with a zero beside it, so the expected data needs it too.
    // Addresses advance in bytes: 65408 samples are 0x1FF00.
    samples.push_back(0);
    const std::span<const u16> sent = samples;
    EXPECT_EQ(trace.take(),
              (TraceLines{"W 3 04000114 00000001", "W 0 0400014c 00000004", dataLine(0x84000000, sent.first(65408)),
                          dataLine(0x8401FF00, sent.subspan(65408, 256)), dataLine(0x84020100, sent.last(2)), "P 50",
                          "W 3 04000114 00000000"}));
    EXPECT_EQ(simulation::lastDownload(BUS, 0x84000000), samples);
    EXPECT_EQ(simulation::dataTotals(BUS).packets, 514U);
    EXPECT_EQ(simulation::dataTotals(BUS).crc, platform::crc32(std::as_bytes(sent)));
}

TEST_F(DeviceTest, EachTableGoesToItsMemoryWithTheMemorysLength) {
    const struct {
        decltype(Dev_SetBasicWave)* load;
        u32 address;
        size_t length;
    } memories[] = {{Dev_SetBasicWave, 0x21800000, 16384},
                    {Dev_SetCompWave, 0x21820000, 4096},
                    {Dev_SetModuWave, 0x21810000, 4096},
                    {Dev_SetSweepWave, 0x21810000, 4096},
                    {Dev_SetSequenceList, 0x21008000, 20480}};
    // As long as the largest memory, so each shorter one must cut it to its own length.
    const auto samples = countingSamples(20480);
    for (const auto& memory : memories) {
        memory.load(CARD, 0, samples);
        EXPECT_EQ(trace.take(),
                  (TraceLines{"W 0 0400014c 00000004",
                              dataLine(memory.address, std::span(samples).first(memory.length)), "P 50"}));
    }
    // One sample too few for this memory, and the call sends nothing at all.
    Dev_SetBasicWave(CARD, 0, std::span(samples).first(16383));
    EXPECT_EQ(trace.take(), TraceLines{});
    // An empty sequence list still makes the write before the data and the pause after it.
    Dev_SetSequenceList(CARD, 0, {});
    EXPECT_EQ(trace.take(), (TraceLines{"W 0 0400014c 00000004", "P 50"}));
}

TEST_F(DeviceTest, ACrcErrorCostsOneCalibrationAndOneMoreAttempt) {
    const auto samples = countingSamples(128);
    simulation::injectCrcErrors(BUS, 1);
    EXPECT_THAT(logOf([&] { Dev_SetSequenceWave(CARD, 0, samples); }), testing::Not(HasSubstr("CRC error")));
    EXPECT_EQ(simulation::dataTotals(BUS).batches, 2U);
    EXPECT_THAT(trace.takeWrites(), testing::Contains("W 3 14000058 00000001").Times(1));

    // The second attempt fails as well and ends the download, although errors are still pending.
    // The batch total runs on from 2 to 4, and 0x04000114 must return to 0 even after the failure.
    simulation::injectCrcErrors(BUS, 5);
    EXPECT_THAT(logOf([&] { Dev_SetSequenceWave(CARD, 0, samples); }), HasSubstr("CRC error again"));
    EXPECT_EQ(simulation::dataTotals(BUS).batches, 4U);
    EXPECT_EQ(trace.takeValues(BUS, 0x04000114), (Values{1, 0}));
}

TEST_F(DeviceTest, ABoardRejectsWhatIsNotAPacket) {
    // Bare samples carry no packet header, so the board refuses them and the caller gets a write
    // error.
    EXPECT_EQ(DevCmu_WriteData(CARD, 0, countingSamples(140), DATA_NORMAL), DEV_WRITE_ERR);
    EXPECT_EQ(simulation::dataTotals(BUS).rejected, 1U);
}

// The first sample of a pair goes in the low half of the word, and an odd last one is sent with a
// zero upper half.
TEST_F(DeviceTest, ADownloadByRegistersPairsTheSamples) {
    expectWrites({STEP(DevCmu_WriteData2DDRSPI(CARD, 0x100, countingSamples(3)), {0x04000114, 1}, {0x100, 0x00020001},
                       {0x104, 3}, {0x04000114, 0})});
}

} // namespace

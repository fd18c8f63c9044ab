// Importing and applying the largest pattern, from the channel source down to the simulated card.
#include "fgen/api/source/advance/pattern/pattern_files.h"
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "report.h"
#include "support/temp_root.h"

namespace {

constexpr s64 MOST_BITS = 0x4000000 - 1; ///< the kind letter counts towards the line's limit

void writeLargestFile() {
    platform::FileReplacement file("/data/UserData/bits.txt");
    std::string chunk(0x10000, '0');
    for (size_t i = 0; i < chunk.size(); i += 3)
        chunk[i] = '1';
    file.write("B");
    for (s64 left = MOST_BITS; left > 0; left -= std::ssize(chunk))
        file.write(std::string_view(chunk).substr(0, static_cast<size_t>(left)));
    bench::require(file.commit(), "writing the bits");
}

} // namespace

int main() {
    const support::TempRoot root;
    root.adopt();
    bench::require(platform::makeFolders("/data/UserData") && CApiFactory::Api_Create() == API_OK, "the start");
    const InstrumentLock lock;
    CApiSource& source = *findSource(API_CH1);
    source.ApiSourceAdvance_SetPatternDataInputType(INPUT_FILE);
    source.ApiSourceAdvance_SetPatternEncodeType(PatternEncodeTypeEnum::MANCHESTER);

    writeLargestFile();
    const double seconds = bench::bestSeconds(3, [&] {
        bench::require(source.ApiSourceAdvance_SetPatternFilePath("INT:/bits.txt") == API_OK, "the import");
        bench::require(source.ApiSourceAdvance_SetPartternApply() == API_OK, "the apply");
    });
    bench::reportAtMost("largest pattern (256 MiB of samples): peak memory in MiB", bench::peakMebibytes(), 256);
    bench::reportFigure("largest pattern: seconds to import and apply", seconds);

    // Of that, the samples: each bit becomes a run of copies of its two levels, written as they are made.
    const platform::InputFile bits(bitFileOf(API_CH1));
    const double coding = bench::bestSeconds(3, [&] {
        bench::require(writeSampleFile(sampleFileOf(API_CH1), bits, PatternEncodeTypeEnum::MANCHESTER, 1), "coding");
    });
    bench::reportFigure("largest pattern: seconds to make and write its samples", coding);
}

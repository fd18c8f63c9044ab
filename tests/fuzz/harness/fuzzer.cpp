#include "fuzz/harness/fuzzer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sanitizer/common_interface_defs.h>

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {
namespace {

thread_local bool testing = false;

} // namespace

void fail(const std::string& what) {
    testing = false;
    __sanitizer_report_error_summary(("FAILED: " + what).c_str());
    std::abort();
}

bool isTesting() {
    return testing;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const size_t length = pieces.emplace_back(text.substr(0, text.find(separator))).size();
        text.remove_prefix(std::min(text.size(), length + 1));
    }
    return pieces;
}

std::string Dice::integer() {
    if (oneIn(3))
        return std::to_string(below(oneIn(2) ? 5 : 32));
    std::uint64_t value = 1;
    if (oneIn(3)) {
        value <<= pick(std::array{4, 8, 14, 15, 16, 24, 31, 32, 62, 63});
    } else {
        for (size_t digits = below(19); digits > 0; --digits)
            value *= 10;
        value *= oneIn(2) ? 1 : 1 + below(9);
    }
    return (oneIn(5) ? "-" : "") + std::to_string(oneIn(2) ? value : value + below(3) - 1);
}

size_t mutateList(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed, char separator,
                  std::string (*invent)(Dice&, const std::string& present)) {
    Dice dice(seed);
    if (dice.oneIn(5))
        return LLVMFuzzerMutate(data, size, maxSize);

    std::vector<std::string> items = split({reinterpret_cast<const char*>(data), size}, separator);
    const auto place = items.begin() + static_cast<std::ptrdiff_t>(dice.below(items.size() + 1));
    const bool resizes = separator == '\n' ? !dice.oneIn(3) : dice.oneIn(10);
    if (place == items.end() || (resizes && !dice.oneIn(4)))
        items.insert(place, invent(dice, ""));
    else if (resizes)
        items.erase(place);
    else
        *place = invent(dice, *place);

    std::string text;
    for (const std::string& item : items)
        text.append(item).push_back(separator);
    return text.copy(reinterpret_cast<char*>(data), maxSize);
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::testing = true;
    fuzz::test({reinterpret_cast<const char*>(data), size});
    fuzz::testing = false;
    return 0;
}

// What each fuzzer defines and uses.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// Each program defines this. An input passes when it returns.
void test(std::string_view input);

/// Ends the run as a finding.
[[noreturn]] void fail(const std::string& what);

/// Whether test() is running.
bool isTesting();

/// The pieces between separators; one empty piece at the end is left out.
std::vector<std::string> split(std::string_view text, char separator);

/// The choices of one mutation.
class Dice {
public:
    explicit Dice(unsigned seed) : m_random(seed) {}

    size_t below(size_t limit) { return m_random() % limit; }
    bool oneIn(size_t odds) { return below(odds) == 0; }

    template <class Choices>
    const auto& pick(const Choices& choices) {
        return choices[below(std::size(choices))];
    }

    /// Mostly small, or at the edge of a power of ten or of two.
    std::string integer();

private:
    std::mt19937 m_random;
};

/// A mutator for inputs that are lists: inserts, replaces or removes items, and sometimes changes mere bytes.
/// `invent` makes one or more items without the closing separator, if it likes from the one at that place.
/// A list of lines is free to grow, while the fields of a record mostly keep their places.
size_t mutateList(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed, char separator,
                  std::string (*invent)(Dice&, const std::string& present));

} // namespace fuzz

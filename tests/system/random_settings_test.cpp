// Whatever is sent in whatever order, what a channel plays stays within what the hardware can do.
#include "system/service_test.h"

#include <cmath>
#include <map>
#include <random>

namespace {

constexpr int STEPS = 250;

class RandomSettings : public ServiceTest, public testing::WithParamInterface<unsigned> {
protected:
    template <class T>
    T oneOf(std::initializer_list<T> choices) {
        // The list must not be empty, as the modulo would divide by zero. A choice listed twice,
        // as CONT is for MODE, comes up twice as often.
        return choices.begin()[m_random() % choices.size()];
    }

    /// Mostly a number from 10^low to 10^high, else a keyword or an extreme.
    std::string number(int low, int high, bool signedToo = false) {
        if (m_random() % 4 == 0)
            return oneOf({"MIN", "MAX", "DEF", "0", "1e18", "-1e18", "9e30", "1e-30"});
        // The exponent runs from low to high - 1, so high must be greater than low. Three digits
        // with the exponent lowered by 2 give 1.00 to 9.99 times the power: 150 with exponent 1
        // becomes "150e-1", which is 15.
        const int exponent = low + static_cast<int>(m_random() % static_cast<unsigned>(high - low));
        const std::string sign = signedToo && m_random() % 2 ? "-" : "";
        return sign + std::to_string(100 + m_random() % 900) + "e" + std::to_string(exponent - 2);
    }

    std::string setting() {
        const auto with = [](std::string header, const std::string& parameter) {
            return header.append(" " + parameter);
        };
        // Half of the frequencies are drawn from 1 MHz up, where the limits of the shapes lie.
        const std::string frequency = m_random() % 2 ? number(-6, 9) : number(6, 9);
        const std::string shape = oneOf({"SIN", "SQU", "RAMP", "PULS", "NOIS", "DC", "ARB"});
        // Every candidate is built, and draws its random numbers, before one is picked.
        return oneOf({
            with("FUNC", shape),
            with("FUNC", oneOf({"SQU", "RAMP", "PULS", "HARM"})),
            with("APPL:" + shape, frequency + "," + number(-3, 2)),
            with("MODE", oneOf({"CONT", "CONT", "MOD", "SWE", "BURS"})),
            with("FREQ", frequency),
            with("PER", number(-9, 3)),
            with(oneOf({"FREQ:STAR", "FREQ:STOP", "FREQ:CENT", "FREQ:SPAN"}), frequency),
            with("VOLT", number(-3, 2) + oneOf({"", "VPP", "VRMS", "DBM"})),
            with(oneOf({"VOLT:OFFS", "VOLT:HIGH", "VOLT:LOW"}), number(-1, 2, true)),
            with("OUTP:LOAD", oneOf({"INF", "50", "1", "600"})),
            with(oneOf({"FUNC:SQU:DCYC", "FUNC:RAMP:SYMM", "FUNC:PULS:DCYC", "PHAS"}), number(-2, 3)),
            with(oneOf({"FUNC:PULS:WIDT", "FUNC:PULS:TRAN:LEAD", "FUNC:PULS:TRAN:TRA"}), number(-9, 0)),
            with("FUNC:SQU:TRAN", oneOf({"ON", "OFF"})),
            with(oneOf({"HARM:ORD", "HARM:ORD:AMPL"}), number(0, 2)),
        });
    }

    double read(const std::string& header) { return std::stod(service.client().ask(header + "?")); }

    void checkTiming(const std::string& shape, double frequency) {
        const double period = read("PER");
        if (shape == "SQU") {
            const double duty = read("FUNC:SQU:DCYC") / 100;
            const bool fast = read("FUNC:SQU:TRAN") != 0;
            // The shorter part of the period must last about 4.2 ns: at 100 MHz the duty cycle
            // stays within 42 to 58 %. Above some 117 MHz the cap of 0.49 applies, since the
            // smaller share can never exceed 0.5. Fast edges allow only 50 %.
            EXPECT_GE(std::min(duty, 1 - duty) + 1e-4, fast ? 0.5 : std::min(4.2e-9 * frequency, 0.49));
        } else if (shape == "RAMP") {
            const double symmetry = read("FUNC:RAMP:SYMM") / 100;
            EXPECT_GE(std::min(symmetry, 1 - symmetry) * period, 19.9e-9);
        } else if (shape == "PULS") {
            const double width = read("FUNC:PULS:WIDT");
            const double edges = 0.625 * (read("FUNC:PULS:TRAN:LEAD") + read("FUNC:PULS:TRAN:TRA"));
            // The pulse and the gap after it must both hold the edges: two edges of 4 ns need 5 +
            // 2.4 = 7.4 ns, less the tolerance of 0.15 ns.
            EXPECT_GE(std::min(width, period - width) + 0.15e-9, edges + 2.4e-9);
        }
    }

    void checkLimits() {
        static const std::map<std::string, double> FASTEST = {{"SIN", 350e6},  {"SQU", 170e6}, {"RAMP", 5e6},
                                                              {"PULS", 120e6}, {"ARB", 100e6}, {"HARM", 175e6}};
        const std::string shape = service.client().ask("FUNC?");
        const bool sweeps = service.client().ask("MODE?") == "SWE ";
        const double carrier = read("FREQ");
        // A sweep may run downwards, so either end can be the highest frequency.
        const double highest = sweeps ? std::max(read("FREQ:STAR"), read("FREQ:STOP")) : carrier;
        if (FASTEST.contains(shape)) {
            EXPECT_GE(carrier, 1e-6);
            EXPECT_LE(highest, FASTEST.at(shape));
        }
        if (!sweeps)
            checkTiming(shape, carrier);

        // The highest harmonic decides the amplitude limit: a 60 MHz carrier of order 3 reaches
        // 180 MHz, which allows a peak of 5 V, not 10 V.
        const double top = highest * (shape == "HARM" ? read("HARM:ORD") : 1);
        const double peak = shape == "DC" ? 10 : shape == "NOIS" ? 1 : top <= 100e6 ? 10 : top <= 250e6 ? 5 : 2;
        // Levels are stated across the load behind 50 ohms, so at a 50 ohm load they count double:
        // 5 V there is 10 V open circuit.
        const double openCircuit = 1 + 50 / read("OUTP:LOAD");
        for (const char* level : {"VOLT:HIGH", "VOLT:LOW"})
            EXPECT_LE(std::abs(read(shape == "DC" ? "VOLT:OFFS" : level)) * openCircuit, peak + 1e-4) << level;
    }

private:
    std::mt19937 m_random{GetParam()};
};

TEST_P(RandomSettings, NeverLeaveThePlayingWaveformOutsideItsLimits) {
    std::string history;
    for (int step = 0; step < STEPS; ++step) {
        const std::string message = setting();
        history += message + "\n";
        service.run(message);
        checkLimits();
        // The expectations in the helpers only record a failure; this ends the test at the first
        // bad step, with the messages that led to it.
        ASSERT_FALSE(HasFailure()) << "after\n" << history;
    }
}

// The end of the range is excluded, so the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSettings, testing::Range(1U, 5U));

} // namespace

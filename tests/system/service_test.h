// The fixture of the system tests: the running service, and conversations with it as tables.
#pragma once

#include "support/running_service.h"

#include <gmock/gmock.h>

using support::Lines;
using support::Outcome;
using support::RunningService;

/// One row of a conversation: a message, its reply (none for a plain setting) and the error rows that it queues.
struct Step {
    std::string message;
    std::optional<std::string> reply = {};
    std::vector<int> errors = {};
};

/// A message that is answered with nothing and queues -109.
inline Step refused(std::string message) {
    return {std::move(message), std::nullopt, {-109}};
}

inline void converse(RunningService& service, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        const Outcome outcome = service.run(step.message);
        EXPECT_EQ(outcome.replies, step.reply ? Lines{*step.reply} : Lines{}) << "after " << step.message;
        EXPECT_EQ(outcome.errors, step.errors) << "after " << step.message;
    }
}

/// The lines that begin with `start`, such as "W 3 04400010" of a trace or "301" of the front panel.
inline Lines startingWith(Lines lines, std::string_view start) {
    std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(start); });
    return lines;
}

/// The value last written to a register such as "3 21000020"; empty when there is none.
inline std::string lastWrite(const Outcome& outcome, const std::string& busAndAddress) {
    const Lines writes = startingWith(outcome.trace, "W " + busAndAddress);
    return writes.empty() ? "" : writes.back().substr(writes.back().rfind(' ') + 1);
}

class ServiceTest : public testing::Test {
protected:
    void converse(const std::vector<Step>& steps) { ::converse(service, steps); }

    RunningService service;
};

// The rows of commands.def, and the one handler that runs them all.
#pragma once

#include "scpi/scpifunc/command.h"

/// How many parameters a command takes. With Ignored any number is accepted and none is passed on.
enum class ParamCount {
    Ignored,
    ZeroOrOne,
    One,
    OneOrTwo,
    Two,
    Three,
    Five,
    Seven,
    Eight,
    UpToFour,
    TwoOrFour,
    OneOrThree,
    ThreeOrMore,
    OneOrMore,
};

/// What a command makes of the suffix of its first keyword. Without a suffix the channel is 1.
enum class ChannelRule {
    NoChannel,            ///< ignores it
    Suffix,               ///< a channel of this instrument and output type; in local state, any number from 1
    SuffixOfSeveralCards, ///< the same, but refuses every command on an instrument with one card position
    Suffix1To8,           ///< whatever the instrument
    AnySuffix,            ///< leaves a channel that does not exist to the adapter
    NoSuffix,             ///< acts on all channels, and refuses one
};

struct CommandRow {
    std::string_view handler;
    std::string_view path; ///< empty for a handler that no command reaches
    ParamCount count;
    ChannelRule channel;
    Adapter* adapter;
};

std::span<const CommandRow> commandRows();

/// Checks the running command against `row`, calls its adapter and gives the engine's result.
s32 runHandler(const CommandRow& row);

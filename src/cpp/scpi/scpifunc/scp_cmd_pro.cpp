/*
 * Builds a table row from an entry of commands.def and runs a row's adapter behind shared checks.
 * runHandler fetches the parameters from the engine, checks their number, then checks the suffix
 * of the first keyword and turns it into a channel. The adapter gets a Command that has passed
 * both checks, and a failure result is moved into the engine's range of error codes. The small
 * templates at the top fit plain functions to the adapter signature, so that a row can name them.
 */
#include "scpi/scpifunc/scp_cmd_pro.h"

#include "fgen/api/memory/memory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "misc/leading_number.h"
#include "scpi/scp_api.h"
#include "scpi/scpifunc/scpiParseCom/common_commands.h"
#include "utility/utility.h"

s32 Stub(const Command& /*command*/) { return ADAPTER_DONE; }

namespace {

template <void (*Body)()>
s32 always(const Command& /*command*/) {
    Body();
    return ADAPTER_DONE;
}

/// A text without digits names state slot 0.
template <void (*Body)(s32)>
s32 withSlot(const Command& command) {
    // params[0] is read unchecked, so a row that uses this needs a count rule that guarantees a
    // parameter; Ignored leaves the span empty.
    Body(leadingInteger<s32>(command.params[0]).value_or(0));
    return ADAPTER_DONE;
}

template <TBasicWaveTypeEnum Shape>
s32 apply(const Command& command) {
    return SCPISourFuncApplySet(command, Shape);
}

s32 setBothEdges(const Command& command) {
    SCPISourFuncPulLeadingSet(command);
    return SCPISourFuncPulTrailingSet(command);
}

// SPECIAL expands to COMMAND, so both kinds of entry give the same row. The array has static
// storage because the command tree keeps references to its rows.
constexpr CommandRow ROWS[] = {
#define COMMAND(handler, path, count, channel, adapter, keywords, note, parameters, reply)                             \
    {#handler, path, ParamCount::count, ChannelRule::channel, adapter},
#define SPECIAL COMMAND
#include "scpi/scpifunc/commands.def"
#undef COMMAND
#undef SPECIAL
};

bool accepts(ParamCount rule, size_t n) {
    // clang-format off
    switch (rule) {
    case ParamCount::Ignored:     return true;
    case ParamCount::ZeroOrOne:   return n <= 1;
    case ParamCount::One:         return n == 1;
    case ParamCount::OneOrTwo:    return n == 1 || n == 2;
    case ParamCount::Two:         return n == 2;
    case ParamCount::Three:       return n == 3;
    case ParamCount::Five:        return n == 5;
    case ParamCount::Seven:       return n == 7;
    case ParamCount::Eight:       return n == 8;
    case ParamCount::UpToFour:    return n <= 4;
    case ParamCount::TwoOrFour:   return n == 2 || n == 4;
    case ParamCount::OneOrThree:  return n == 1 || n == 3;
    case ParamCount::ThreeOrMore: return n >= 3;
    case ParamCount::OneOrMore:   return n >= 1;
    }
    // clang-format on
    return false;
}

bool accepts(ChannelRule rule, s32 suffix) {
    if (rule == ChannelRule::SuffixOfSeveralCards && CApiMemory::getMaxChanNum() == 1)
        return false;
    // Any suffix, a negative one too, is a channel that the adapter looks for and may not find.
    if (rule == ChannelRule::NoChannel || rule == ChannelRule::AnySuffix || suffix == SCP_NO_SUFFIX)
        return true;
    if (suffix == SCP_BAD_SUFFIX)
        return false;
    switch (rule) {
    case ChannelRule::Suffix1To8:
        return suffix >= API_CH1 && suffix <= API_CH8;
    case ChannelRule::NoSuffix:
        return false;
    default:
        // With a channelCount of 2, suffix 3 is refused under remote control but passes in the
        // local state, and the adapter then looks for channel 3 itself.
        return suffix >= API_CH1 &&
               (suffix <= CApiSyncTrack::channelCount() || ApiUtilityGetRemoteStatus() == REMOTE_STATUS_LOCAL);
    }
}

ApiChan channelOf(ChannelRule rule, s32 suffix) {
    if (rule == ChannelRule::NoChannel || suffix == SCP_NO_SUFFIX)
        return API_CH1;
    // Suffix 12 can pass the rules above. It must not be cast to an ApiChan that does not exist,
    // so NO_SUCH_CHANNEL stands for it.
    return suffix >= API_CH1 && suffix <= API_CH8 ? static_cast<ApiChan>(suffix) : NO_SUCH_CHANNEL;
}

} // namespace

std::span<const CommandRow> commandRows() { return ROWS; }

s32 runHandler(const CommandRow& row) {
    Command command;
    if (row.count != ParamCount::Ignored)
        command.params = g_stSCPIIO.pfunGetParaList();
    if (!accepts(row.count, command.params.size()))
        return SCP_PARA_NUM_ERR;

    const s32 suffix = g_stSCPIIO.pfunGetKeywordMantissa(0);
    if (!accepts(row.channel, suffix))
        return row.channel == ChannelRule::NoSuffix ? SCP_ADAPTER_ERR_BASE + ADAPTER_REFUSED : UIP_PARA_INVALID;
    command.channel = channelOf(row.channel, suffix);

    const s32 result = row.adapter(command);
    // The sample-rate converter fails with the base itself.
    if (result != ADAPTER_DONE)
        return result == SCP_ADAPTER_ERR_BASE ? result : SCP_ADAPTER_ERR_BASE + result;
    // The engine is notified on success alone; a failed check or adapter has returned before this
    // point.
    g_stSCPIIO.pfunExecuteDoneNotify();
    return SCP_OK;
}

#include "fgen/api/memory/state_file.h"

#include "fgen/api/memory/state_apply.h"
#include "fgen/api/source/channel_services.h"
#include "platform/crc32.h"
#include "platform/log.h"
#include "utility/display/display.h"
#include "utility/utility.h"

#include <charconv>

namespace {

/// Follows the model line. A reader passes over its three lines unread.
constexpr std::string_view NOTICE = "Instrument state file\nDo not edit: a changed file is refused\n\n";
constexpr int NOTICE_LINES = 3;

struct Instrument {
    CApiUtility& utility;
    CApiDisplay& display;
    std::vector<ChannelState> channels;
};

std::optional<Instrument> findInstrument() {
    auto* utility = CApiBase::findService<CApiUtility>(SERV_ID_UTILITY);
    auto* display = CApiBase::findService<CApiDisplay>(SERV_ID_DISPLAY);
    if (utility == nullptr || display == nullptr)
        return std::nullopt;
    Instrument instrument{*utility, *display, {}};
    for (int k = 1; k <= lastChannel(); ++k) {
        if (!findSource(k) || !findOutput(k) || !findTrigger(k) || !findSyncTrack(k))
            return std::nullopt;
        instrument.channels.push_back(
            {static_cast<ApiChan>(k), *findSource(k), *findOutput(k), *findTrigger(k), *findSyncTrack(k), *display});
    }
    return instrument;
}

/// Runs a pass that changes nothing. Gives the output type of the file, or nothing when the pass failed.
std::optional<TOutputTypeEnum> walkSections(KeyPass& pass, StateValues values) {
    const auto instrument = findInstrument();
    if (!instrument)
        return std::nullopt;
    const TOutputTypeEnum outputType = utilitySection(pass, instrument->utility, instrument->display);
    for (const ChannelState& channel : instrument->channels)
        channelSection(pass, channel, values);
    if (pass.ok())
        return outputType;
    LOG("State file: no usable value for \"%s\"\n", pass.failedKey().c_str());
    return std::nullopt;
}

/// The hash covers the whole file but for its own line.
u32 calculateCRC32(std::string_view beforeHashLine, std::string_view afterHashLine) {
    const u32 start = platform::crc32(std::as_bytes(std::span(beforeHashLine)));
    return platform::crc32(std::as_bytes(std::span(afterHashLine)), start);
}

/// Takes a header line off `text` and gives what follows its separator, up to the next one or the end of the line.
/// Whatever stands after that next separator is not compared.
std::optional<std::string_view> takeField(std::string_view& text, std::string_view label, char separator) {
    const std::string_view line = takeLine(text);
    const size_t position = line.find(separator);
    if (!line.starts_with(label) || position == std::string_view::npos)
        return std::nullopt;
    const std::string_view field = line.substr(position + 1);
    return field.substr(0, field.find(separator));
}

bool isHash(std::optional<std::string_view> digits, u32 hash) {
    constexpr int HEXADECIMAL = 16;
    u32 value = 0;
    return digits &&
           std::from_chars(digits->data(), digits->data() + digits->size(), value, HEXADECIMAL).ec == std::errc() &&
           value == hash;
}

} // namespace

std::optional<std::string> captureState(StateValues values) {
    KeyPass pass(KeyPass::Kind::Write);
    return walkSections(pass, values) ? std::optional(pass.takeOutput()) : std::nullopt;
}

std::string sealState(std::string_view sections) {
    const std::string versionLine = "Version =" + CApiUtility::getSystemVersion() + '\n';
    std::string rest = "Model :" + CApiUtility::getSystemModel() + '\n';
    rest.append(NOTICE).append(sections);
    return versionLine + formatText("File Hash :%08x\n", calculateCRC32(versionLine, rest)) + rest;
}

CheckedState checkState(std::string_view text) {
    std::string_view rest = text;
    if (takeField(rest, "Version", '=') != CApiUtility::getSystemVersion())
        return {StateVerdict::Foreign};
    const std::string_view versionLine = text.substr(0, text.size() - rest.size());
    const auto hash = takeField(rest, "File Hash", ':');
    if (!isHash(hash, calculateCRC32(versionLine, rest)))
        return {StateVerdict::Damaged};
    const auto model = takeField(rest, "Model", ':');
    if (model != CApiUtility::getSystemModel())
        return {model ? StateVerdict::OtherModel : StateVerdict::Foreign};
    for (int line = 0; line < NOTICE_LINES; ++line)
        takeLine(rest);

    KeyPass pass(KeyPass::Kind::Check, rest);
    const auto outputType = walkSections(pass, StateValues::Running);
    return outputType ? CheckedState{StateVerdict::Sound, rest, *outputType} : CheckedState{StateVerdict::Damaged};
}

void applyState(const CheckedState& state) {
    const auto instrument = findInstrument();
    if (!instrument)
        return;
    KeyPass pass(KeyPass::Kind::Restore, state.sections);
    utilitySection(pass, instrument->utility, instrument->display);
    releaseChannels(instrument->channels);
    for (const ChannelState& channel : instrument->channels) {
        channelSection(pass, channel);
        applyChannel(channel);
    }
}

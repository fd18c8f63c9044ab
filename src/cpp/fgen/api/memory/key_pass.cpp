#include "fgen/api/memory/key_pass.h"

#include "io/client/ui_report.h"
#include "misc/leading_number.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view SEPARATOR = " = ";
/// The separator as it is read: what the blank after it stands for depends on the value.
constexpr std::string_view EQUALS = " =";
/// The white space within a line.
constexpr std::string_view BLANKS = " \t\r\v\f";
/// The same with line feeds.
constexpr std::string_view WHITE_SPACE = " \t\r\v\f\n";
constexpr std::string_view ITEM_NUMBER = "%d";
constexpr ValueRange ANY_S32{std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()};

void skipAny(std::string_view& text, std::string_view spaces) {
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(spaces)));
}

/// A blank of `pattern` stands for any run of white space, line feeds too, also none.
bool takeLike(std::string_view& text, std::string_view pattern) {
    for (const char wanted : pattern) {
        if (wanted == ' ')
            skipAny(text, WHITE_SPACE);
        else if (text.starts_with(wanted))
            text.remove_prefix(1);
        else
            return false;
    }
    return true;
}

} // namespace

std::string_view takeLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = end == std::string_view::npos ? std::string_view() : text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

void KeyPass::beginSection(std::string_view heading, int channel) {
    m_channel = channel;
    if (writing())
        m_output.append(heading).push_back('\n');
    else if (takeLine(m_input).empty())
        fail(heading);
}

void KeyPass::endSection() {
    if (writing())
        m_output.push_back('\n');
    skipAny(m_input, WHITE_SPACE);
}

bool KeyPass::flag(std::string_view key, bool& member, const KeyReport& report) {
    return number(key, member, ANY_S32, report);
}

void KeyPass::text(std::string_view key, RString& member) {
    if (writing()) {
        if (member.find('\n') != RString::npos)
            fail(key);
        writeLine(key, member);
    } else if (const std::string_view value = readValue(key, false); restoring()) {
        member.assign(value);
    }
}

s64 KeyPass::exchange(std::string_view key, s64 present, const KeyValues& values) {
    s64 value = present;
    if (writing()) {
        writeLine(key, std::to_string(value));
    } else {
        const std::string_view text = readValue(key, true);
        const std::optional<s64> read = wholeInteger(text.substr(0, text.find_last_not_of(BLANKS) + 1));
        if (!read)
            fail(key);
        value = read.value_or(present);
    }
    if (!values.contains(value))
        fail(key);
    return ok() ? value : values.range.min;
}

void KeyPass::writeLine(std::string_view key, std::string_view value) {
    if (const size_t mark = key.find(ITEM_NUMBER); mark != std::string_view::npos) {
        m_output.append(key.substr(0, mark)).append(std::to_string(m_item));
        key.remove_prefix(mark + ITEM_NUMBER.size());
    }
    m_output.append(key).append(SEPARATOR).append(value).push_back('\n');
}

std::string_view KeyPass::readValue(std::string_view key, bool isNumber) {
    std::string_view rest = m_input;
    if (!takeKey(rest, key) || !takeLike(rest, EQUALS)) {
        fail(key);
        return {};
    }
    // The blank after the `=` lets a number stand on a later line; a text is what stands on the line of its `=`, so
    // that it may be empty.
    skipAny(rest, isNumber ? WHITE_SPACE : BLANKS);
    const std::string_view value = takeLine(rest);
    // Like the line feed that ends the line as it is written, whatever white space follows is passed over: empty lines,
    // and blanks before the next key. Before the first key of a section the heading stands.
    skipAny(rest, WHITE_SPACE);
    m_input = rest;
    return value;
}

bool KeyPass::takeKey(std::string_view& text, std::string_view key) {
    const size_t mark = key.find(ITEM_NUMBER);
    if (mark == std::string_view::npos)
        return takeLike(text, key);
    if (!takeLike(text, key.substr(0, mark)))
        return false;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), m_item);
    text.remove_prefix(static_cast<size_t>(parsed.ptr - text.data()));
    return parsed.ec == std::errc() && takeLike(text, key.substr(mark + ITEM_NUMBER.size()));
}

void KeyPass::fail(std::string_view key) {
    if (ok())
        m_failedKey = key;
}

void KeyPass::send(const KeyReport& report, s64 value) const {
    if (!restoring())
        return;
    const auto update = [&](const UiValue& shown) {
        SyncUI_Parm_Update(report.code, report.serviceBase + m_channel, withItem(report.param), shown);
    };
    switch (report.form) {
    case KeyReport::None:
        return;
    case KeyReport::Integer:
        return update(value);
    case KeyReport::Fixed:
        return update({value, report.ratio});
    case KeyReport::Real:
        return update(static_cast<f64>(value) * (1.0 / static_cast<f64>(report.ratio)));
    case KeyReport::Digits:
        return update(std::to_string(value));
    }
}

void KeyPass::show(UiParam param, const UiValue& value, int serviceBase) const {
    if (restoring())
        showValue(serviceBase + m_channel, withItem(param), value);
}

#include "scpi/scp_rsp_fmt.h"

#include "scpi/scp_interface.h"

#include <algorithm>
#include <bitset>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr s32 NO_ROOM = -1;
/// Of the format buffer, for the separators.
constexpr size_t RESERVED_BYTES = 4;
constexpr size_t MAX_BLOCK_BYTES = 999'999'999;

/// How far the reply has got.
struct Extent {
    size_t bytes = 0;
    size_t textRun = 0;  ///< bytes since the last data block: what the format buffer holds
    size_t elements = 0; ///< data blocks, and the runs of text before them
    bool isOpen = false; ///< the running command has answered, and no separator has followed yet
};

SCP_SLOT_SIZES_S limits;
std::string reply;
Extent extent;
Extent beforeCommand;

void append(std::string_view bytes) {
    reply += bytes;
    extent.bytes = reply.size();
}

void closeAnswer() {
    if (std::exchange(extent.isOpen, false)) {
        append(";");
        ++extent.textRun;
    }
}

size_t SCP_FmtBufRemainedLen() {
    return limits.u32FmtBufLen - std::min<size_t>(extent.textRun + RESERVED_BYTES, limits.u32FmtBufLen);
}

/// Valid until the next call. Nothing when the text does not fit the room that is left.
[[gnu::format(printf, 1, 0)]] std::optional<std::string_view> formatted(const char* format, va_list arguments) {
    static std::vector<char> text;
    text.resize(limits.u32FmtBufLen);
    const int length = std::vsnprintf(text.data(), text.size(), format, arguments);
    if (length < 0 || static_cast<size_t>(length) >= SCP_FmtBufRemainedLen())
        return std::nullopt;
    return std::string_view(text.data(), static_cast<size_t>(length));
}

std::string withHeader(std::string_view data) {
    const std::string count = std::to_string(data.size());
    return ("#9" + std::string(9 - count.size(), '0') + count).append(data);
}

template <class Real>
std::string realsAsText(std::string_view data, int width, int decimals) {
    std::string text;
    for (; data.size() >= sizeof(Real); data.remove_prefix(sizeof(Real))) {
        Real value{};
        std::memcpy(&value, data.data(), sizeof value);
        std::array<char, 32> digits{};
        std::snprintf(digits.data(), digits.size(), "%*.*e", width, decimals, static_cast<f64>(value));
        text.append(text.empty() ? "" : ",").append(digits.data());
    }
    return text;
}

std::string floatsAsText(std::string_view data) {
    return realsAsText<f32>(data, 14, 6);
}

std::string doublesAsText(std::string_view data) {
    return realsAsText<f64>(data, 16, 8);
}

/// A last incomplete word stays as it is.
std::string words(std::string_view data, std::ptrdiff_t width, bool reverseBytes) {
    std::string bytes(data);
    for (auto word = bytes.begin(); reverseBytes && bytes.end() - word >= width; word += width)
        std::reverse(word, word + width);
    return bytes;
}

std::string asText(std::string_view data) {
    return std::string(data.substr(0, data.size() - data.ends_with('\n')));
}

std::string render(std::string_view data, DATA_BLOCK_FMT_TYPE_EN eType, bool reverseBytes) {
    // clang-format off
    switch (eType) {
    case DT_8BITS:            return withHeader(data);
    case DT_16BITS:           return withHeader(words(data, 2, reverseBytes));
    case DT_32BITS:           return withHeader(words(data, 4, reverseBytes));
    case DT_ASCII_FLOAT:      return withHeader(floatsAsText(data));
    case DT_ASCII_FLOAT64:    return withHeader(doublesAsText(data));
    case DT_ASCII_F32_NO_HDR: return floatsAsText(data);
    case DT_ASCII_F64_NO_HDR: return doublesAsText(data);
    default:                  return asText(data);
    }
    // clang-format on
}

s32 queueBlock(std::string_view bytes) {
    const size_t elements = extent.elements + (extent.textRun > 0) + 1;
    if (elements > limits.u32OutQueueNum)
        return SCP_QUEUE_FULL;
    append(bytes);
    append(";");
    extent = {.bytes = reply.size(), .textRun = 0, .elements = elements, .isOpen = false};
    return SCP_OK;
}

s32 queueUserBlock(DATA_BLOCK_FMT_TYPE_EN eType, size_t size) {
    const auto fill = SCP_Engine().config.stCallback.pfunUserDefFmtFun;
    if (!fill)
        return SCP_INVALID_FMT_TYPE;
    std::string bytes(size, '\0');
    const u32 count = fill(eType, bytes);
    return count <= size ? queueBlock(asText({bytes.data(), count})) : SCP_DT_FMT_OUT_LEN_ERR;
}

/// The power of ten of magnitude / ratio; both are above 0.
int decade(u64 magnitude, u64 ratio) {
    int exponent = 0;
    for (u64 whole = magnitude / ratio; whole >= 10; whole /= 10)
        ++exponent;
    for (; magnitude < ratio; ratio = (ratio + 9) / 10)
        --exponent;
    return exponent;
}

} // namespace

void SCP_ResetFmtBuf(const SCP_SLOT_SIZES_S& sizes) {
    limits = sizes;
    reply.clear();
    extent = beforeCommand = {};
}

void SCP_EndCommandReply(bool succeeded) {
    if (succeeded) {
        closeAnswer();
        beforeCommand = extent;
    } else {
        extent = beforeCommand;
        reply.resize(extent.bytes);
    }
}

std::string SCP_TakeReply() {
    if (!reply.empty())
        reply.back() = '\n';
    return std::exchange(reply, {});
}

s32 SCP_StrOutput(std::string_view text) {
    if (text.size() >= SCP_FmtBufRemainedLen())
        return NO_ROOM;
    append(text);
    extent.textRun += text.size();
    extent.isOpen = true;
    return SCP_OK;
}

s32 SCP_RspFormatter(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const auto text = formatted(format, arguments);
    va_end(arguments);
    return text ? SCP_StrOutput(*text) : NO_ROOM;
}

s32 SCP_Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const auto text = formatted(format, arguments);
    va_end(arguments);
    return text ? static_cast<s32>(text->size()) : NO_ROOM;
}

s32 SCP_DoubleFormatter(s64 s64Val, s64 s64Ratio, s32 s32FmtLen) {
    constexpr s32 EXPONENT_WIDTH = 4;
    if (s64Ratio <= 0)
        return -1;
    const u64 magnitude = s64Val < 0 ? 0 - static_cast<u64>(s64Val) : static_cast<u64>(s64Val);
    std::string mantissa = std::to_string(magnitude).insert(1, 1, '.');
    if (const s32 width = std::max(s32FmtLen, EXPONENT_WIDTH) - EXPONENT_WIDTH; std::cmp_less(mantissa.size(), width))
        mantissa.resize(static_cast<size_t>(width), '0');
    const int exponent = magnitude == 0 ? 0 : decade(magnitude, static_cast<u64>(s64Ratio));
    return SCP_RspFormatter("%c%sE%+03d", s64Val < 0 ? '-' : '+', mantissa.c_str(), exponent);
}

s32 SCP_RspFmtDataBlock(std::string_view data, DATA_BLOCK_FMT_TYPE_EN eType, bool reverseBytes) {
    if (data.empty())
        return SCP_NO_DATA;
    if (eType < DT_STRING || eType >= DATA_BLOCK_FMT_TYPE_BUTT)
        return SCP_INVALID_FMT_TYPE;
    // The widest rendering, floats as text, takes less than four bytes for one.
    if (data.size() > MAX_BLOCK_BYTES / 4)
        return SCP_SYS_FMT_ERR;
    return eType >= DT_USER_DEF_01 ? queueUserBlock(eType, data.size()) : queueBlock(render(data, eType, reverseBytes));
}

s32 SCP_BinFormatter(u32 value) {
    return SCP_StrOutput("#B" + std::bitset<32>(value).to_string());
}

s32 SCP_OctFormatter(u32 value) {
    return SCP_RspFormatter("#Q%o", value);
}

s32 SCP_HexFormatter(u32 value) {
    return SCP_RspFormatter("#H%08X", value);
}

s32 SCP_DecFormatter(s32 value, bool isSigned) {
    return SCP_StrOutput(isSigned ? std::to_string(value) : std::to_string(static_cast<u32>(value)));
}

s32 SCP_ExpressionFormatter(std::string_view text) {
    return SCP_StrOutput(std::string("(").append(text).append(")"));
}

s32 SCP_DataBlockFormatter(std::string_view data) {
    const std::string count = std::to_string(data.size());
    return SCP_StrOutput(std::string("#").append(std::to_string(count.size())).append(count).append(data));
}

/*
 * Answers the VXI-11 core channel calls of one client by passing them to the SCPI engine through
 * g_stSCPIIO. nextReply() parses the oldest record, lets answer() dispatch it and hands back the
 * reply. A write that finds the input full, or a read that finds no output, yields nothing until
 * its time is up; its record stays at the front and the whole call runs again on the next attempt.
 * A shared table leads from link ids to engine slots, while m_links says which links are this
 * channel's own.
 */
#include "io/libVxiService/vxi_core_channel.h"

#include "scpi/scp_api.h"
#include "scpi/scpifunc/scpiInterface/vxi_link_table.h"

#include <algorithm>
#include <limits>

namespace {

enum Procedure : u32 {
    NULL_PROCEDURE = 0,
    CREATE_LINK = 10,
    DEVICE_WRITE = 11,
    DEVICE_READ = 12,
    DEVICE_READSTB = 13,
    DEVICE_TRIGGER = 14,
    DEVICE_CLEAR = 15,
    DEVICE_REMOTE = 16,
    DEVICE_LOCAL = 17,
    DEVICE_LOCK = 18,
    DEVICE_UNLOCK = 19,
    DEVICE_ENABLE_SRQ = 20,
    DEVICE_DOCMD = 22,
    DESTROY_LINK = 23,
    CREATE_INTR_CHAN = 25,
    DESTROY_INTR_CHAN = 26,
};

enum DeviceError : u32 { NO_ERROR = 0, INVALID_LINK = 4, NOT_SUPPORTED = 8, OUT_OF_RESOURCES = 9, IO_TIMEOUT = 15 };
enum Flag : u32 { FLAG_END = 0x08, FLAG_TERMCHAR_SET = 0x80 };
enum Reason : u32 { REASON_REQCNT = 1, REASON_CHR = 2, REASON_END = 4 };

/// The size of a write that clients are told. Some set END only on a last piece of at most 1024 bytes, whatever size
/// they are offered. Larger writes are taken all the same.
constexpr u32 MAX_RECEIVE_SIZE = 1024;
constexpr size_t MAX_RECORD_SIZE = 1 << 20;
constexpr u32 NO_ABORT_PORT = 0;

XdrWriter linkResults(DeviceError error, s32 link = 0) {
    return XdrWriter().number(error).number(static_cast<u32>(link)).number(NO_ABORT_PORT).number(MAX_RECEIVE_SIZE);
}

XdrWriter writeResults(DeviceError error, size_t size = 0) {
    return XdrWriter().number(error).number(static_cast<u32>(size));
}

XdrWriter readResults(DeviceError error, u32 reason = 0, std::string_view data = {}) {
    return XdrWriter().number(error).number(reason).opaque(data);
}

// Counts from 1 to the largest s32 and then starts at 1 again, as max % max + 1 is 1, so an id is
// never 0 or negative. Ids still in the table are passed over. All channels share the counter
// without a lock, which relies on their belonging to one thread.
s32 newLinkId() {
    static s32 last = 0;
    do
        last = last % std::numeric_limits<s32>::max() + 1;
    while (vxiScpiIdGet(last) != VXI_NONE);
    return last;
}

void closeLink(s32 link) {
    // Looked up first, because both calls below need the slot and the second one ends the binding
    // that leads to it.
    const s32 slot = vxiScpiIdGet(link);
    g_stSCPIIO.pfunInterfaceFree(slot);
    vxiUnBindScpiLinkId(link, slot);
}

/// At most `size` of the bytes that wait, and none beyond `terminator`.
std::string fetch(s32 slot, size_t size, std::optional<char> terminator) {
    std::string data(size, '\0');
    if (!terminator) {
        g_stSCPIIO.pfunTxData2IOBuf(data, slot);
        return data;
    }
    // One byte at a time, so that nothing behind the terminator is taken. The count rises within
    // the comparison, which keeps the terminator itself: with ';' as terminator, "12;34" gives
    // "12;".
    size_t count = 0;
    while (count < size && g_stSCPIIO.pfunTxData2IOBuf({&data[count], 1}, slot) == 1 && data[count++] != *terminator) {
    }
    data.resize(count);
    return data;
}

} // namespace

VxiCoreChannel::VxiCoreChannel() : m_records(MAX_RECORD_SIZE) {}

VxiCoreChannel::~VxiCoreChannel() {
    std::for_each(m_links.begin(), m_links.end(), closeLink);
}

void VxiCoreChannel::sendsNoMore() const {
    for (const s32 link : m_links)
        g_stSCPIIO.pfunInterfaceSendsNoMore(vxiScpiIdGet(link));
}

void VxiCoreChannel::dropWaiting() const {
    for (const s32 link : m_links)
        g_stSCPIIO.pfunClearInQueue(vxiScpiIdGet(link));
}

std::optional<std::string> VxiCoreChannel::nextReply() {
    const auto record = m_records.front();
    if (!record)
        return std::nullopt;
    auto call = RpcCall::parse(*record);
    m_isBroken = !call;
    auto reply = call ? answer(*call) : std::nullopt;
    // Only an answered call is removed. pop() invalidates the views in call.arguments, so it has
    // to follow answer(); the reset deadline gives the next call its own full time.
    if (reply) {
        m_records.pop();
        m_deadline.reset();
        m_awaited = nullptr;
    }
    return reply;
}

std::optional<std::string> VxiCoreChannel::answer(RpcCall& call) {
    if (auto refusal = call.refusal(DEVICE_CORE, DEVICE_CORE_VERSION))
        return refusal;

    Results results = XdrWriter();
    switch (call.procedure) {
    case NULL_PROCEDURE:
        break;
    case CREATE_LINK:
        results = createLink(call.arguments);
        break;
    case DEVICE_WRITE:
        results = deviceWrite(call.arguments);
        break;
    case DEVICE_READ:
        results = deviceRead(call.arguments);
        break;
    case DESTROY_LINK:
        results = destroyLink(call.arguments);
        break;
    case DEVICE_READSTB:
    case DEVICE_DOCMD:
        results->number(NOT_SUPPORTED).number(0); // a status byte of 0, or no data
        break;
    case DEVICE_TRIGGER:
    case DEVICE_CLEAR:
    case DEVICE_REMOTE:
    case DEVICE_LOCAL:
    case DEVICE_LOCK:
    case DEVICE_UNLOCK:
    case DEVICE_ENABLE_SRQ:
    case CREATE_INTR_CHAN:
    case DESTROY_INTR_CHAN:
        results->number(NOT_SUPPORTED);
        break;
    default:
        return call.reply(RpcStatus::ProcedureUnavailable);
    }
    // Asked after the handlers, because only reading the arguments shows that they are too short.
    // A handler must therefore change nothing in that case; the error that it returns is replaced
    // here.
    if (!call.arguments.ok())
        return call.reply(RpcStatus::GarbageArguments);
    if (!results)
        return std::nullopt;
    return call.reply(RpcStatus::Success, *results);
}

VxiCoreChannel::Results VxiCoreChannel::createLink(XdrReader& arguments) {
    arguments.number(); // client id
    const bool wantsLock = arguments.number() != 0;
    arguments.number(); // lock timeout
    arguments.opaque(); // device name; there is only one device
    if (!arguments.ok() || wantsLock)
        return linkResults(NOT_SUPPORTED);

    // Looking up VXI_NONE gives the table entry that the new link is bound to below. This comes
    // before the allocation, so that no engine slot is taken when no entry is left.
    const s32 entry = vxiScpiIdGet(VXI_NONE);
    const s32 slot = entry != VXI_NONE ? g_stSCPIIO.pfunInterfaceAlloc(SCP_LAN_VXI, {}) : VXI_NONE;
    if (slot < 0)
        return linkResults(OUT_OF_RESOURCES);
    const s32 link = m_links.emplace_back(newLinkId());
    vxiBindScpiLinkId(entry, link, slot);
    return linkResults(NO_ERROR, link);
}

VxiCoreChannel::Results VxiCoreChannel::deviceWrite(XdrReader& arguments) {
    const s32 slot = slotOf(arguments.number());
    const u32 timeoutMs = arguments.number();
    arguments.number(); // lock timeout
    const bool isEnd = (arguments.number() & FLAG_END) != 0;
    const std::string_view data = arguments.opaque();
    if (!arguments.ok() || slot == VXI_NONE)
        return writeResults(INVALID_LINK);

    if (g_stSCPIIO.pfunWriteInputQueue(data, isEnd ? EOP : NORMAL_PKT, slot) != SCP_IN_BUF_FULL)
        return writeResults(NO_ERROR, data.size());
    if (hasTimeLeft(timeoutMs))
        return std::nullopt;
    g_stSCPIIO.pfunWriteInputQueue({}, DISCARD_PKT_IND, slot); // or the next message would join its first pieces
    return writeResults(IO_TIMEOUT);
}

VxiCoreChannel::Results VxiCoreChannel::deviceRead(XdrReader& arguments) {
    const u32 link = arguments.number();
    const u32 requestSize = arguments.number();
    const u32 timeoutMs = arguments.number();
    arguments.number(); // lock timeout
    const bool hasTerminator = (arguments.number() & FLAG_TERMCHAR_SET) != 0;
    const auto terminator = static_cast<char>(arguments.number());
    const s32 slot = slotOf(link);
    if (!arguments.ok() || slot == VXI_NONE)
        return readResults(INVALID_LINK);

    // Cleared before the output is counted. Clearing it afterwards could wipe out the post for
    // output that arrived in between, and the read would wait for the next timed retry.
    m_awaited = vxiSemLinkIdGet(static_cast<s32>(link));
    m_awaited->clear();
    const u32 waiting = g_stSCPIIO.pfunGetTotalTxLen(slot);
    if (waiting == 0 && requestSize > 0)
        return hasTimeLeft(timeoutMs) ? Results() : readResults(IO_TIMEOUT);

    const std::string data =
        fetch(slot, std::min(waiting, requestSize), hasTerminator ? std::optional(terminator) : std::nullopt);
    // The reasons add up. Without a terminator, a request for 20 bytes gives REQCNT and END, 5 in
    // all, when 20 wait, but only REQCNT when 50 do. A request for 0 bytes is answered at once
    // with REQCNT alone.
    u32 reason = 0;
    if (data.size() == requestSize)
        reason |= REASON_REQCNT;
    if (hasTerminator && data.ends_with(terminator))
        reason |= REASON_CHR;
    if (!data.empty() && data.size() == waiting)
        reason |= REASON_END;
    return readResults(NO_ERROR, reason, data);
}

VxiCoreChannel::Results VxiCoreChannel::destroyLink(XdrReader& arguments) {
    const auto link = static_cast<s32>(arguments.number());
    // Taken off the list first, so that the destructor does not close the link a second time.
    // Another channel's link is not in the list and is refused.
    if (std::erase(m_links, link) == 0)
        return XdrWriter().number(INVALID_LINK);
    closeLink(link);
    return XdrWriter().number(NO_ERROR);
}

s32 VxiCoreChannel::slotOf(u32 link) const {
    const auto own = std::find(m_links.begin(), m_links.end(), static_cast<s32>(link));
    return own != m_links.end() ? vxiScpiIdGet(*own) : VXI_NONE;
}

bool VxiCoreChannel::hasTimeLeft(u32 timeoutMs) {
    const auto now = std::chrono::steady_clock::now();
    // Set on the first attempt only, so retries do not extend it. A timeout of 0 has run out on
    // that first attempt already.
    if (!m_deadline)
        m_deadline = now + std::chrono::milliseconds(timeoutMs);
    return now < *m_deadline;
}

#pragma once

#include "io/libVxiService/onc_rpc.h"
#include "platform/wakeup.h"

#include <chrono>
#include <vector>

/// The core channel's ONC RPC program and its version.
inline constexpr u32 DEVICE_CORE = 0x0607AF;
inline constexpr u32 DEVICE_CORE_VERSION = 1;

/// The VXI-11 core channel of one client: bytes in, replies out. It knows no socket and never waits.
/// All channels belong to one thread. A channel's links are its own, and end with it.
class VxiCoreChannel {
public:
    VxiCoreChannel();
    VxiCoreChannel(const VxiCoreChannel&) = delete;
    VxiCoreChannel& operator=(const VxiCoreChannel&) = delete;
    ~VxiCoreChannel();

    void receive(std::string_view bytes) { m_records.append(bytes); }

    /// Serves the oldest call and returns its reply. Nothing when there is no call, or when it has to wait.
    std::optional<std::string> nextReply();

    /// A call waits for the engine or for its time to run out: call nextReply() again soon.
    bool isWaiting() const { return m_deadline.has_value(); }
    /// Posted when that may be worth it; null when only time will tell.
    const platform::Wakeup* awaitedSemaphore() const { return m_awaited; }

    bool holdsLinks() const { return !m_links.empty(); }
    /// A whole call has arrived that has not been answered.
    bool hasCall() const { return m_records.front().has_value(); }

    /// The client has gone, and every message that it wrote is in the engine.
    void sendsNoMore() const;
    /// The client has given up the messages of its links that have not begun to run.
    void dropWaiting() const;

    /// The client does not speak the protocol, and its connection should be closed.
    bool isBroken() const { return m_isBroken || m_records.isOversized(); }

private:
    /// Nothing while the call has to wait.
    using Results = std::optional<XdrWriter>;

    std::optional<std::string> answer(RpcCall& call);
    Results createLink(XdrReader& arguments);
    Results deviceWrite(XdrReader& arguments);
    Results deviceRead(XdrReader& arguments);
    Results destroyLink(XdrReader& arguments);

    /// VXI_NONE for a link that is not this channel's.
    s32 slotOf(u32 link) const;
    /// The time runs from the first attempt of the current call.
    bool hasTimeLeft(u32 timeoutMs);

    RpcRecordReader m_records;
    std::vector<s32> m_links;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    const platform::Wakeup* m_awaited = nullptr;
    bool m_isBroken = false;
};

#pragma once

#include "platform/packet.h"

#include <cstddef>
#include <span>
#include <string_view>

/// How a transport reaches the SCPI engine. `fd` is a connection slot that alloc() has returned.
/// The transport calls these from its own thread and from within its notify().
class Tellaro {
public:
    virtual ~Tellaro() = default;

    /// A slot, or -1 when there is none.
    virtual int alloc() = 0;
    virtual void free(int fd) = 0;
    /// The client has ended its side and every message that it sent has been written: it sends nothing more, though
    /// its replies may still go out before free().
    virtual void sendsNoMore(int /*fd*/) {}
    /// Drops the slot's messages that have not begun to run, and gives their number: no notify() comes for them.
    virtual size_t dropWaiting(int /*fd*/) { return 0; }

    /// 0, SCP_IN_BUF_FULL or SCP_IN_BUF_OVERFLOW. The transport's notify() is called once for each message that was
    /// taken, in the order of the messages, unless its slot is freed first.
    virtual int write(std::string_view piece, SCP_PKT_FLAG_EN flag, int fd) = 0;

    /// The next bytes of the reply: their number, or a negative value when there are none.
    virtual int read(std::span<char> buffer, int fd) = 0;
    virtual int getTotalTxLen(int fd) = 0;
    virtual void setReadLen(unsigned length, int fd) = 0;

    virtual void loge(std::string_view message) = 0;

    // The events of a USBTMC device.
    virtual void notify(bool /*bStatus*/) {}
    virtual unsigned char getStbVal() { return 0; }
    virtual void local(bool /*toLocal*/) {}
    /// False when the engine has no room: try again after the next message has ended.
    virtual bool trigger() { return true; }
    virtual void abort() {}
    virtual void clear() {}
    virtual void error(int /*code*/) {}
};

// As much of ONC RPC (RFC 5531) and XDR (RFC 4506) as a server over TCP needs, and its calls to the port mapper.
#pragma once

#include "include/type/types.h"

#include <optional>
#include <string>
#include <string_view>

/// Beyond the end of the data every value reads as 0 or empty, and ok() turns false.
class XdrReader {
public:
    explicit XdrReader(std::string_view data) : m_rest(data) {}

    u32 number();
    std::string_view opaque();
    bool ok() const { return m_ok; }

private:
    std::string_view take(size_t size);

    std::string_view m_rest;
    bool m_ok = true;
};

class XdrWriter {
public:
    XdrWriter& number(u32 value);
    XdrWriter& opaque(std::string_view data);
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// Puts the records of a stream together from their fragments.
class RpcRecordReader {
public:
    explicit RpcRecordReader(size_t maxRecordSize) : m_maxRecordSize(maxRecordSize) {}

    void append(std::string_view bytes);

    /// The oldest complete record; valid until pop().
    std::optional<std::string_view> front() const;
    void pop();

    /// A record was announced beyond the limit, so nothing further can be read.
    bool isOversized() const { return m_isOversized; }

private:
    void assemble();

    size_t m_maxRecordSize;
    std::string m_input;
    size_t m_taken = 0; ///< of m_input
    std::string m_record;
    bool m_isComplete = false;
    bool m_isOversized = false;
};

enum class RpcStatus : u32 { Success, ProgramUnavailable, ProgramMismatch, ProcedureUnavailable, GarbageArguments };

struct RpcCall {
    u32 xid = 0;
    u32 rpcVersion = 0;
    u32 program = 0;
    u32 version = 0;
    u32 procedure = 0;
    XdrReader arguments{{}};

    /// Nothing for a record that is not a call. Credentials are not looked at.
    static std::optional<RpcCall> parse(std::string_view record);

    /// The reply, with its record mark, when the call is not meant for this version of this program.
    std::optional<std::string> refusal(u32 servedProgram, u32 servedVersion) const;

    /// The reply with its record mark.
    std::string reply(RpcStatus status, const XdrWriter& results = {}) const;
};

/// A call with its record mark, without credentials.
std::string rpcCallRecord(u32 xid, u32 program, u32 version, u32 procedure, const XdrWriter& arguments);

/// The results of a successful reply to the call `xid`; nothing for any other record.
std::optional<XdrReader> rpcReplyResults(std::string_view record, u32 xid);

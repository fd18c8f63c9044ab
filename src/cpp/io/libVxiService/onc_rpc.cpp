/*
 * Translates between the bytes of a TCP stream and ONC RPC messages. RpcRecordReader joins
 * fragments into one record at a time, RpcCall::parse() reads the call header through XdrReader,
 * and refusal() or reply() builds the answer with XdrWriter behind a record mark. rpcCallRecord()
 * and rpcReplyResults() do the same from the caller's side. Parsed arguments and results are views
 * into the record, so they must be used before it is popped.
 */
#include "io/libVxiService/onc_rpc.h"

#include <utility>

namespace {

constexpr size_t WORD = 4;
constexpr u32 LAST_FRAGMENT = 0x8000'0000;
constexpr u32 RPC_VERSION = 2;
enum : u32 { CALL, REPLY };
enum : u32 { MSG_ACCEPTED, MSG_DENIED };
constexpr u32 RPC_MISMATCH = 0;
constexpr u32 AUTH_NONE = 0;

// Fills up to the next multiple of four: 5 bytes need 3 more. The outer remainder turns the 4 that
// a size of 8 would give into 0.
size_t paddingAfter(size_t size) {
    return (WORD - size % WORD) % WORD;
}

std::string asRecord(const std::string& body) {
    return XdrWriter().number(LAST_FRAGMENT | static_cast<u32>(body.size())).bytes() + body;
}

} // namespace

std::string_view XdrReader::take(size_t size) {
    // A failure is final: once a read has gone beyond the end, later ones fail too, even those
    // that would fit. Callers can thus read a whole message and ask ok() once.
    m_ok = m_ok && size <= m_rest.size();
    if (!m_ok)
        return {};
    return std::exchange(m_rest, m_rest.substr(size)).substr(0, size);
}

u32 XdrReader::number() {
    u32 value = 0;
    for (const char byte : take(WORD))
        value = value << 8 | static_cast<u8>(byte);
    return value;
}

std::string_view XdrReader::opaque() {
    const std::string_view data = take(number());
    take(paddingAfter(data.size()));
    return data;
}

XdrWriter& XdrWriter::number(u32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        m_bytes += static_cast<char>(value >> shift);
    return *this;
}

XdrWriter& XdrWriter::opaque(std::string_view data) {
    number(static_cast<u32>(data.size()));
    m_bytes.append(data).append(paddingAfter(data.size()), '\0');
    return *this;
}

void RpcRecordReader::append(std::string_view bytes) {
    // Bytes already taken are erased here, once per append, and not after each fragment. m_record
    // is a copy, so the view from front() survives this.
    m_input.erase(0, std::exchange(m_taken, 0));
    m_input += bytes;
    assemble();
}

std::optional<std::string_view> RpcRecordReader::front() const {
    if (!m_isComplete)
        return std::nullopt;
    return m_record;
}

void RpcRecordReader::pop() {
    m_record.clear();
    m_isComplete = false;
    assemble();
}

void RpcRecordReader::assemble() {
    while (!m_isComplete && m_input.size() - m_taken >= WORD) {
        const std::string_view rest = std::string_view(m_input).substr(m_taken);
        const u32 mark = XdrReader(rest).number();
        const size_t size = mark & ~LAST_FRAGMENT;
        // Checked before the fragment's bytes are awaited, so an excessive length is noticed from
        // its mark alone. On return m_taken has not moved, so the next attempt reads the same mark
        // again.
        m_isOversized = m_record.size() + size > m_maxRecordSize;
        if (m_isOversized || rest.size() < WORD + size)
            return;
        m_record += rest.substr(WORD, size);
        m_taken += WORD + size;
        m_isComplete = (mark & LAST_FRAGMENT) != 0;
    }
}

std::optional<RpcCall> RpcCall::parse(std::string_view record) {
    XdrReader in(record);
    RpcCall call;
    call.xid = in.number();
    const u32 type = in.number();
    call.rpcVersion = in.number();
    call.program = in.number();
    call.version = in.number();
    call.procedure = in.number();
    for (int skipped = 0; skipped < 2; ++skipped) { // the credentials and their verifier
        in.number();
        in.opaque();
    }
    if (!in.ok() || type != CALL)
        return std::nullopt;
    call.arguments = in;
    return call;
}

std::optional<std::string> RpcCall::refusal(u32 servedProgram, u32 servedVersion) const {
    if (rpcVersion != RPC_VERSION) {
        XdrWriter out;
        // The last two numbers are the lowest and the highest RPC version spoken, both 2.
        out.number(xid).number(REPLY).number(MSG_DENIED).number(RPC_MISMATCH).number(RPC_VERSION).number(RPC_VERSION);
        return asRecord(out.bytes());
    }
    if (program != servedProgram)
        return reply(RpcStatus::ProgramUnavailable);
    if (version != servedVersion)
        return reply(RpcStatus::ProgramMismatch, XdrWriter().number(servedVersion).number(servedVersion));
    return std::nullopt;
}

std::string RpcCall::reply(RpcStatus status, const XdrWriter& results) const {
    XdrWriter out;
    out.number(xid).number(REPLY).number(MSG_ACCEPTED).number(AUTH_NONE).opaque({}).number(static_cast<u32>(status));
    return asRecord(out.bytes() + results.bytes());
}

std::string rpcCallRecord(u32 xid, u32 program, u32 version, u32 procedure, const XdrWriter& arguments) {
    XdrWriter out;
    out.number(xid).number(CALL).number(RPC_VERSION).number(program).number(version).number(procedure);
    out.number(AUTH_NONE).opaque({}).number(AUTH_NONE).opaque({});
    return asRecord(out.bytes() + arguments.bytes());
}

std::optional<XdrReader> rpcReplyResults(std::string_view record, u32 xid) {
    XdrReader in(record);
    const bool isOurs = in.number() == xid && in.number() == REPLY && in.number() == MSG_ACCEPTED;
    in.number(); // the verifier
    in.opaque();
    // A record that ends before its status reads as 0 there, which equals Success, so ok() has to
    // be asked after that read.
    if (!isOurs || in.number() != static_cast<u32>(RpcStatus::Success) || !in.ok())
        return std::nullopt;
    return in;
}

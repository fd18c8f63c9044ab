// The transports' way into the engine: one callback class for each kind of connection.
#pragma once

#include "platform/transport/tellaro.h"

/// The front panel's command channel, and what the other two have in common with it.
class ScpiCallbackImpl4RpcServer : public Tellaro {
public:
    int alloc() override;
    void free(int fd) override;
    void sendsNoMore(int fd) override;
    size_t dropWaiting(int fd) override;
    int write(std::string_view piece, SCP_PKT_FLAG_EN flag, int fd) override;
    int read(std::span<char> buffer, int fd) override;
    int getTotalTxLen(int fd) override;
    void setReadLen(unsigned length, int fd) override;
    void loge(std::string_view message) override;
};

class ScpiCallbackImpl4TcpServer : public ScpiCallbackImpl4RpcServer {
public:
    int alloc() override;
};

class ScpiCallbackImpl4UsbTmc : public ScpiCallbackImpl4RpcServer {
public:
    int alloc() override;
    void local(bool toLocal) override;
    /// Queues *TRG, in turn with the device's other messages.
    bool trigger() override;
    void abort() override;

private:
    int m_s32ScpiFd = -1;
};

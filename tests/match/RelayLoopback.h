#pragma once

#include "engine/core/GameObject.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A transport of our own for the relay's tests: every holder of a process sends through a
// LoopbackNode, which delivers to the holders it hosts and hands the rest to the node of the peer
// process over a socket pair. The two processes step their frames in lockstep, one batch of
// messages each way per frame, so a run repeats exactly.
namespace relaytest {

// Addressed to the relay server, or to the driver of the other process (test commands, reports).
constexpr int TO_SERVER = -1;
constexpr int TO_DRIVER = -2;

struct Wire {
    int sender = 0;
    int addressee = 0;
    std::string name;
    RpcArguments args;
};

// The byte form of a batch of messages: what crosses from one process to the other.
namespace codec {
inline void PutRaw(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}
template <class T> void Put(std::string& out, const T& value) {
    PutRaw(out, &value, sizeof value);
}
inline void PutText(std::string& out, const std::string& text) {
    Put(out, static_cast<uint32_t>(text.size()));
    out += text;
}
inline bool TakeRaw(std::string_view& in, void* data, size_t size) {
    if (in.size() < size) return false;
    std::memcpy(data, in.data(), size);
    in.remove_prefix(size);
    return true;
}
template <class T> bool Take(std::string_view& in, T& value) {
    return TakeRaw(in, &value, sizeof value);
}
inline bool TakeText(std::string_view& in, std::string& text) {
    uint32_t size = 0;
    if (!Take(in, size) || in.size() < size) return false;
    text.assign(in.data(), size);
    in.remove_prefix(size);
    return true;
}

inline void PutWire(std::string& out, const Wire& wire) {
    Put(out, wire.sender);
    Put(out, wire.addressee);
    PutText(out, wire.name);
    Put(out, static_cast<uint32_t>(wire.args.size()));
    for (const RpcArgument& arg : wire.args) {
        Put(out, static_cast<uint8_t>(arg.index()));
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    PutText(out, v);
                else
                    Put(out, v);
            },
            arg);
    }
}

template <size_t I = 0> bool TakeArg(std::string_view& in, uint8_t kind, RpcArgument& arg) {
    if constexpr (I < std::variant_size_v<RpcArgument>) {
        if (kind != I) return TakeArg<I + 1>(in, kind, arg);
        std::variant_alternative_t<I, RpcArgument> value{};
        bool ok = false;
        if constexpr (std::is_same_v<decltype(value), std::string>)
            ok = TakeText(in, value);
        else
            ok = Take(in, value);
        if (ok) arg = value;
        return ok;
    } else {
        return false;
    }
}

inline bool TakeWire(std::string_view& in, Wire& wire) {
    uint32_t count = 0;
    if (!Take(in, wire.sender) || !Take(in, wire.addressee) || !TakeText(in, wire.name) || !Take(in, count))
        return false;
    wire.args.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        RpcArgument arg;
        if (!Take(in, kind) || !TakeArg(in, kind, arg)) return false;
        wire.args.push_back(std::move(arg));
    }
    return true;
}
} // namespace codec

class LoopbackNode;

// The facade of one holder with this loopback under it. The relay server's copy publishes nothing.
class LoopbackTransport : public MasterServerGUI {
public:
    LoopbackNode* node = nullptr;
    int id = 0;
    bool publish = true;
    void OnEnable() override {
        if (publish) MasterServerGUI::OnEnable();
    }
    void SendRPCToServer(const std::string& message, const RpcArguments& args) override;
    void SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args) override;
    void SetCoinsToPlayer(int networkPlayer, int coins) override { coinsTold[networkPlayer] = coins; }
    std::map<int, int> coinsTold;
};

class LoopbackNode {
public:
    // `fd` is this process's end of the socket pair, or -1 when every holder lives here.
    explicit LoopbackNode(int fd = -1) : m_fd(fd) {}

    // The holder sends through a transport of this node from now on.
    void Host(ServerController& holder, LoopbackTransport& transport, int id) {
        transport.node = this;
        transport.id = id;
        holder.masterServerGUI = &transport;
        if (id == ServerController::RELAY_SERVER)
            m_server = &holder;
        else
            m_clients[id] = &holder;
    }

    void Post(Wire wire) { m_outbox.push_back(std::move(wire)); }
    void ToDriver(const std::string& name, RpcArguments args = {}) { Post({0, TO_DRIVER, name, std::move(args)}); }

    // Runs every message that had arrived before the call; what they send waits for the next exchange.
    void Deliver() {
        m_delivering.swap(m_inbox);
        for (const Wire& wire : m_delivering) {
            delivered.push_back(wire);
            if (wire.addressee == TO_DRIVER) {
                if (onDriver) onDriver(wire);
            } else if (wire.addressee == TO_SERVER) {
                if (m_server) m_server->ReceiveAsServer(wire.sender, wire.name, wire.args);
            } else if (auto it = m_clients.find(wire.addressee); it != m_clients.end()) {
                it->second->ReceiveAsClient(wire.sender, wire.addressee, wire.name, wire.args);
            }
        }
        m_delivering.clear();
    }

    // Local messages go to this node's inbox; the rest to the peer's, whose batch comes back.
    // False once the peer is gone.
    bool Exchange() {
        std::string batch;
        for (Wire& wire : m_outbox) {
            const bool here = wire.addressee == TO_DRIVER   ? false
                              : wire.addressee == TO_SERVER ? m_server != nullptr
                                                            : m_clients.count(wire.addressee) > 0;
            if (here || m_fd < 0) {
                m_inbox.push_back(std::move(wire));
                continue;
            }
            if (silent && wire.addressee != TO_DRIVER) continue;
            codec::PutWire(batch, wire);
        }
        m_outbox.clear();
        if (m_fd < 0) return true;
        if (!WriteBatch(batch)) return false;
        std::string in;
        if (!ReadBatch(in)) return false;
        std::string_view view(in);
        while (!view.empty()) {
            Wire wire;
            if (!codec::TakeWire(view, wire)) return false;
            m_inbox.push_back(std::move(wire));
        }
        return true;
    }

    // With every holder here: runs the messages and what they answer, a few rounds deep.
    void Settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            Exchange();
            Deliver();
        }
    }

    // Every message delivered here, in order.
    std::vector<Wire> delivered;
    std::function<void(const Wire&)> onDriver;
    // Sends nothing to the peer process but the drivers' words: a peer that has gone quiet.
    bool silent = false;

    const Wire* LastDelivered(std::string_view name) const {
        for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

private:
    bool WriteAll(const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(m_fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool ReadAll(void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(m_fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool WriteBatch(const std::string& batch) {
        const uint32_t size = static_cast<uint32_t>(batch.size());
        return WriteAll(&size, sizeof size) && WriteAll(batch.data(), batch.size());
    }
    bool ReadBatch(std::string& batch) {
        uint32_t size = 0;
        if (!ReadAll(&size, sizeof size)) return false;
        batch.resize(size);
        return ReadAll(batch.data(), size);
    }

    int m_fd = -1;
    ServerController* m_server = nullptr;
    std::map<int, ServerController*> m_clients;
    std::vector<Wire> m_outbox, m_inbox, m_delivering;
};

inline void LoopbackTransport::SendRPCToServer(const std::string& message, const RpcArguments& args) {
    if (node) node->Post({id, TO_SERVER, message, args});
}
inline void LoopbackTransport::SendRPCToNetworkPlayer(const std::string& message, int player,
                                                      const RpcArguments& args) {
    if (node) node->Post({id, player, message, args});
}

// A holder on its own object of the running engine, sending through this node; published as the
// match's holder only with `publish`.
inline ServerController& AddHolder(LoopbackNode& node, int id, const std::string& name, bool publish) {
    engine::GameObject* object = engine::GameObject::Create("Holder" + std::to_string(id));
    object->SetActive(false);
    auto* transport = object->AddComponent<LoopbackTransport>();
    transport->publish = publish;
    auto* holder = object->AddComponent<ServerController>();
    object->SetActive(true);
    transport->gameName = name;
    node.Host(*holder, *transport, id);
    return *holder;
}

// The other device: a child process that runs `body` on its end of the socket pair. The game keeps
// process-wide state (the published holder, the match controller, the framework's singletons), so
// a second table gets a process of its own, as it would get a device.
class PeerProcess {
public:
    explicit PeerProcess(const std::function<int(int fd)>& body) {
        int fds[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int code = body(fds[1]);
            ::close(fds[1]);
            ::_exit(code);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~PeerProcess() {
        if (m_fd >= 0) ::close(m_fd);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int fd() const { return m_fd; }
    bool started() const { return m_pid > 0 && m_fd >= 0; }
    // The child's exit code; -1 when it was killed.
    int Wait() {
        if (m_pid <= 0 || m_reaped) return -1;
        if (m_fd >= 0) ::shutdown(m_fd, SHUT_WR);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
};

} // namespace relaytest

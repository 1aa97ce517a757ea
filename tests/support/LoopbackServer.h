/*
 * Gives a test a real HTTP peer inside its own process. The constructor opens the socket before it
 * starts the thread, so a client can connect as soon as the object exists. The thread takes one
 * connection, gathers the request into `request`, then sends the reply or holds the connection
 * open. The destructor raises the stop flag and shuts the listening socket, which end the hold and
 * the wait in accept, before it joins the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// A listening TCP socket on 127.0.0.1 with a port the system picks; its descriptor, the port in `port`.
inline int ListenOnLoopback(int backlog, int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    // The address was bound with port 0, so the assigned number has to be read back, in network
    // byte order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd, backlog);
    return fd;
}

// One-connection HTTP server on the loopback; answers with `reply`, or never when it is empty.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply) : m_reply(std::move(reply)) {
        m_fd = ListenOnLoopback(1, m_port);
        m_thread = std::thread([this] {
            const int c = accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            while (true) {
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
                const size_t end = request.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                const size_t cl = request.find("Content-Length: ");
                // The 16 skips "Content-Length: " itself. Without that header the request ends at
                // its blank line; with a blank line found at 80 and a length of 20, reading goes
                // on until 80 + 4 + 20 = 104 bytes are in.
                const size_t want = cl == std::string::npos ? 0 : std::stoul(request.substr(cl + 16));
                if (request.size() >= end + 4 + want) break;
            }
            if (m_reply.empty()) {
                while (!m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } else {
                (void)!write(c, m_reply.data(), m_reply.size());
            }
            close(c);
        });
    }
    ~LoopbackServer() {
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::string request;

private:
    std::string m_reply;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport

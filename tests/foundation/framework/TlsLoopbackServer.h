/*
 * Runs a small HTTPS server on a thread of its own, so that client code can be tested against a
 * real TLS connection. The constructor makes a self-signed certificate, writes it to a temporary
 * file for the client to trust, opens the port and starts the thread. Connections are served one
 * after another, and the destructor stops the thread before it frees what the thread uses.
 */
#pragma once

#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// An HTTPS server on the loopback with a certificate made on the spot for 127.0.0.1. It answers
// every connection with `reply`, or holds it open without a word when `reply` is empty.
// caFile() is the certificate to trust: nothing else signs for it.
class TlsLoopbackServer {
public:
    // The order matters: the context needs the certificate and key, and the thread reads m_ctx and
    // m_fd as soon as it starts.
    explicit TlsLoopbackServer(std::string reply) : m_reply(std::move(reply)) {
        MakeCertificate();
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_ctx, m_cert);
        SSL_CTX_use_PrivateKey(m_ctx, m_key);
        m_fd = ListenOnLoopback(4, m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The flag ends a silent wait and the shutdown wakes a blocked accept. The join has to come
    // before the frees, since the thread uses m_ctx until it returns.
    ~TlsLoopbackServer() {
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
        SSL_CTX_free(m_ctx);
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    TlsLoopbackServer(const TlsLoopbackServer&) = delete;
    TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }
    // Leads to the same port without TLS, so the handshake fails and requests() doesn't count the
    // connection.
    std::string PlainUrl(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    const std::string& caFile() const { return m_caFile; }
    int requests() const { return m_requests.load(); }

private:
    void MakeCertificate() {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        // Versions count from zero, so 2 means X.509 v3, the one that allows the extension added
        // below.
        X509_set_version(m_cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        // Valid from an hour ago to an hour ahead, which leaves room for small clock differences.
        X509_gmtime_adj(X509_getm_notBefore(m_cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, so the certificate signs itself and can serve as
        // its own authority.
        X509_set_issuer_name(m_cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, m_cert, m_cert, nullptr, nullptr, 0);
        // Clients match an address in the URL against this list of alternative names, so the
        // address has to stand here as an IP entry.
        for (const char* ext : {"IP:127.0.0.1"}) {
            X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, ext);
            X509_add_ext(m_cert, e, -1);
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_EXTENSION_free(e);
        }
        // Signing comes last, because the signature covers every field set above.
        X509_sign(m_cert, m_key, EVP_sha256());
        m_caFile = m_dir.path() + "/ca.pem";
        FILE* f = fopen(m_caFile.c_str(), "w");
        PEM_write_X509(f, m_cert);
        fclose(f);
    }

    void Serve() {
        while (!m_stop) {
            const int c = accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            SSL* ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                std::string request;
                char buf[4096];
                // Reads up to the blank line that ends the headers; a request body is not waited
                // for.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    request.append(buf, static_cast<size_t>(n));
                }
                // Counts completed handshakes, even when the client leaves before its headers are
                // whole.
                ++m_requests;
                if (m_reply.empty()) {
                    // Silent until the client gives up or the server goes.
                    pollfd p{c, POLLIN, 0};
                    // Each poll waits 10 ms and returns 0 on a timeout, so m_stop is noticed soon.
                    // Data from the client or a closed connection ends the wait as well.
                    while (!m_stop && poll(&p, 1, 10) == 0) {
                    }
                } else {
                    SSL_write(ssl, m_reply.data(), static_cast<int>(m_reply.size()));
                    // Sends the TLS close notice, which lets the client tell a finished reply from
                    // one that was cut off.
                    SSL_shutdown(ssl);
                }
            }
            SSL_free(ssl);
            close(c);
        }
    }

    std::string m_reply;
    // Holds the certificate file, so the path from caFile() is good only while the server lives.
    TempDir m_dir;
    std::string m_caFile;
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    SSL_CTX* m_ctx = nullptr;
    int m_fd = -1;
    int m_port = 0;
    // Set by the owner's thread and read by the server thread, hence atomic; m_requests crosses
    // the other way.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

} // namespace testsupport

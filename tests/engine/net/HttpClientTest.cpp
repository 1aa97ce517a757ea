/*
 * Runs the HTTP client against a local server and checks replies, form encoding, failures and
 * shutdown. Get and PostForm are asynchronous: their callbacks are awaited by stepping frames
 * until nothing is pending. Perform is called directly and returns its response to the caller.
 */
#include "engine/net/HttpClient.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;
using testsupport::LoopbackServer;

namespace {

// Steps frames until no request is pending, or returns false after 10 seconds so that a lost reply
// fails the test and does not hang it. The short sleep gives the transfer time between frames. The
// steady clock keeps the limit free of changes to the system time.
bool Pump(testsupport::Harness& h, HttpClient& http) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.Pending() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(HttpClient, GetDeliversHeadersOnTheMainThread) {
    testsupport::Harness h;
    auto& http = h.engine().Service<HttpClient>();
    LoopbackServer server("HTTP/1.1 200 OK\r\nDate: Sat, 26 Dec 2026 09:00:00 GMT\r\nContent-Length: 5\r\n"
                          "Connection: close\r\n\r\nhello");
    const auto mainThread = std::this_thread::get_id();
    HttpResponse got;
    // The callback copies the reply into a local by reference, so got is read only after Pump
    // succeeds.
    http.Get(server.Url("/time"), [&](const HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        got = r;
    });
    ASSERT_TRUE(Pump(h, http));
    EXPECT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.body, "hello");
    // Header names match whatever their case: the server sends "Date".
    EXPECT_EQ(got.Header("DATE"), "Sat, 26 Dec 2026 09:00:00 GMT");
    EXPECT_EQ(got.Header("X-Missing"), "");
}

TEST(HttpClient, FormPostIsEncoded) {
    testsupport::Harness h;
    auto& http = h.engine().Service<HttpClient>();
    LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpResponse got;
    http.PostForm(server.Url("/form"), {{"entry.1", "12"}, {"note", "a&b=c d/é"}},
                  [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(Pump(h, http));
    // A 404 is still a reply from the server, so it is not a network error, yet ok() is false.
    EXPECT_FALSE(got.networkError);
    EXPECT_EQ(got.status, 404);
    EXPECT_FALSE(got.ok());
    EXPECT_NE(server.request.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // The blank line ties the match to the start of the body. A space becomes %20 and not a plus
    // sign, and é is sent as its two UTF-8 bytes, C3 A9.
    EXPECT_NE(server.request.find("\r\n\r\nentry.1=12&note=a%26b%3Dc%20d%2F%C3%A9"), std::string::npos);
}

TEST(HttpClient, NetworkFailuresAreReportedNotHung) {
    HttpRequest silent;
    LoopbackServer server("");
    silent.url = server.Url("/slow");
    silent.totalTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse r = HttpClient::Perform(silent);
    EXPECT_TRUE(r.networkError);
    // The limit is ten times the timeout, which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    HttpRequest other;
    other.url = "file:///etc/passwd";
    r = HttpClient::Perform(other);
    EXPECT_TRUE(r.networkError);
    // r is reused, so the empty body belongs to the file request.
    EXPECT_TRUE(r.body.empty());
}

TEST(HttpClient, ShutdownEndsATransferInFlight) {
    LoopbackServer server("");
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope puts the client's destructor inside the measured time; the sleep gives
        // the transfer time to start first.
        HttpClient http;
        http.Get(server.Url("/never"), [](const HttpResponse&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

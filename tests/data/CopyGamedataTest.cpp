/*
 * Runs the table download against a local server with a canned answer and looks at what reaches
 * the disk. Download starts the coroutine and steps frames until its callback reports the end,
 * which has to happen after a failure or a refusal too.
 */
#include "data/GameDataBase.h"
#include "engine/core/Log.h"
#include "foundation/framework/CoroutineHelper.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Download {
    testsupport::Harness h;
    testsupport::TempDir dir;
    GameDataBase db;
    bool finished = false;

    void Run(const std::string& remote, const std::string& file) {
        // The callback holds a pointer to this object, so the object has to outlive the coroutine.
        Plimber::CoroutineHelper::StartCoroutine(db.CopyGamedata(remote, dir.path(), file), "copy",
                                                 [this] { finished = true; });
        // The answer comes from a worker on real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Frames alone don't move the worker on, so the loop also sleeps briefly; the deadline
        // turns a hang into a failure.
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            h.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(finished);
    }
};

TEST(CopyGamedata, WritesTheDownloadedTextUnderTheLocalFolder) {
    // The declared length of 9 matches the body, with the line break counted.
    testsupport::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nlevels,1\n");
    Download d;
    d.Run(server.Url("/tables"), "levels.csv");
    EXPECT_EQ(Read(d.dir.path() + "/levels.csv"), "levels,1\n");
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() + "/levels.csv.part"));
}

TEST(CopyGamedata, AFailedRequestWritesNothing) {
    testsupport::LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    Download d;
    engine::LogCapture log;
    d.Run(server.Url("/tables/"), "levels.csv");
    EXPECT_TRUE(log.Contains("[GameDataBase] HTTP 404"));
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() + "/levels.csv"));
}

// These names would lead out of the folder, into a subfolder, or to no file at all; the folder
// must stay empty.
TEST(CopyGamedata, OnlyAPlainFileNameIsTaken) {
    for (const char* name : {"../escape.csv", "sub/levels.csv", "..", "", "a\\b"}) {
        Download d;
        engine::LogCapture log;
        d.Run("http://127.0.0.1:9/", name);
        EXPECT_TRUE(log.Contains("CopyGamedata refuses the file name")) << name;
        EXPECT_TRUE(std::filesystem::is_empty(d.dir.path())) << name;
    }
}

} // namespace

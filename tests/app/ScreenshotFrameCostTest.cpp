// Drawing the table must not allocate once it is warm: the frame loop runs on a phone.
#include "engine/render/RenderSystem.h"
#include "scenes/TableLook.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_news{0};
}

// GCC pairs an inlined delete here with the built-in new and warns of free() on it; every new of
// this program is the malloc below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms too: left to the runtime, they would pair its allocator with the free() below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(ScreenshotFrameCost, DrawingTheTableAllocatesNothingOnceWarm) {
    for (bool windowed : {false, true}) {
        testsupport::Harness h;
        auto& rs = engine::RenderSystem::Get();
        if (windowed) {
            ASSERT_TRUE(rs.OpenWindow("alloc", 320, 180, false));
            rs.presentFrames = false;
        }
        const long building = g_news.load();
        scenes::TableLook::BuildStandInRack();
        scenes::TableLook::Build();
        ASSERT_GT(g_news.load(), building) << "the counter sees allocations";
        h.StepFrames(3);
        const long before = g_news.load();
        for (int i = 0; i < 20; ++i)
            rs.Render();
        EXPECT_EQ(g_news.load() - before, 0) << (windowed ? "GL" : "headless");
        EXPECT_GT(rs.drawCallsLastFrame(), 30);
    }
}

} // namespace

/*
 * Finds the profile key on disk or makes one, choosing at each failure the path that keeps the
 * saved profile recoverable. Obtain reads the file, trims it and returns a usable key at once. An
 * unusable file is renamed away and the record backed up before MakeKey and KeepKey produce a
 * replacement, while a missing file goes straight to those two. An unreadable file ends with no
 * key at all.
 */
#include "boot/ProfileKeyFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* TAG = "[ProfileKeyFile] ";
// A key file is a few bytes; anything far larger is not one, and is never read whole.
constexpr size_t kMaxFileBytes = 4096;

enum class ReadOutcome { Read, Missing, Unreadable };

// Fills `text` only on Read and `why` only on Unreadable. Just ENOENT counts as Missing, because
// that outcome lets Obtain make a new key; a directory at the path, for example, opens but fails
// to read and is Unreadable.
ReadOutcome ReadKeyFile(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        why = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    // The extra byte lets a file over the limit show itself: reading stops at 4097 bytes, however
    // long the file is.
    char buffer[kMaxFileBytes + 1];
    size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer + size, sizeof buffer - size);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close, which may change errno.
            why = std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        size += static_cast<size_t>(n);
        if (n == 0 || size == sizeof buffer) break;
    }
    ::close(fd);
    text.assign(buffer, size);
    return ReadOutcome::Read;
}

std::string MakeKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Leaves out the terminating zero, giving 62 characters.
    constexpr uint32_t kSize = sizeof(kAlphabet) - 1;
    std::random_device device;
    std::string key;
    while (key.size() < ProfileKeyFile::kKeyLength) {
        const uint32_t v = device();
        // 4294967295 / 62 is 69273666, so the limit is 4294967292: the top four values are drawn
        // again and each character keeps 69273666 chances.
        if (v >= (UINT32_MAX / kSize) * kSize) continue; // no bias towards the first letters
        key.push_back(kAlphabet[v % kSize]);
    }
    return key;
}

// Written to a private temporary file, synced, then renamed over: a crash leaves the old file or the new.
bool KeepKey(const std::string& path, const std::string& key) {
    std::error_code ec;
    // The error is ignored here; if the folder is really missing, the open below fails and reports
    // it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    // Mode 0600 gives a newly created file to its owner alone, since it holds the key.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure; the temporary file is then removed and the file at `path`
    // stays as it was.
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The first free "<path>.corrupt.<n>": an earlier copy is never overwritten.
std::string SetAside(const std::string& path) {
    for (int n = 1; n < 1000000; ++n) {
        const std::string target = path + "." + ProfileKeyFile::kCorruptTag + "." + std::to_string(n);
        std::error_code ec;
        // symlink_status doesn't follow links, so a dangling link also counts as taken. The check
        // is needed because rename would replace an existing target.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) return {};
        return target;
    }
    return {};
}

} // namespace

// The result points into the caller's text and must not outlive it.
std::string_view ProfileKeyFile::Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ProfileKeyFile::Usable(std::string_view key) {
    if (key.size() != kKeyLength) return false;
    // From '!' to '~', which shuts out the space at 0x20, control characters and bytes above
    // ASCII.
    for (unsigned char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

std::optional<std::string> ProfileKeyFile::Obtain(const std::string& path, const std::function<void()>& backUpRecord) {
    std::string text, why;
    switch (ReadKeyFile(path, text, why)) {
    case ReadOutcome::Unreadable:
        // Making a new key here would lose the saved profile for good; the player can fix the file.
        engine::Log::Error(std::string(TAG) + "the profile key file '" + path + "' can't be read (" + why +
                           "); the game stops so the saved profile is not lost");
        return std::nullopt;
    case ReadOutcome::Read:
        if (const std::string_view key = Trim(text); Usable(key)) return std::string(key);
        {
            const std::string kept = SetAside(path);
            if (kept.empty()) {
                engine::Log::Error(std::string(TAG) + "the profile key file '" + path +
                                   "' holds no usable key and can't be set aside; the game stops");
                return std::nullopt;
            }
            engine::Log::Error(std::string(TAG) + "the profile key file held no usable key; kept as '" + kept +
                               "', the saved profile is backed up and a new key is made");
        }
        // Runs before the new key exists, so the backup still holds the record that belongs to the
        // key set aside.
        if (backUpRecord) backUpRecord();
        break;
    case ReadOutcome::Missing:
        break;
    }
    const std::string key = MakeKey();
    // Not fatal: the key is still returned, but the next start won't find it in the file.
    if (!KeepKey(path, key))
        engine::Log::Error(std::string(TAG) + "can't keep the profile key in '" + path + "'; it lasts this run only");
    return key;
}

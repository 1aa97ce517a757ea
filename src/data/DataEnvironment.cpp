/*
 * Keeps the one record of the run's table stores and puts shipped table files in place of working
 * ones. The copy is prepared fully under a temporary name, and only the final rename touches the
 * working file, so each earlier failure leaves that file as it was.
 */
#include "data/DataEnvironment.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/uikit/InternetChecker.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Korvane::Core {

DataEnvironment& DataEnvironment::Get() {
    // Built on the first call and shared from then on, so what start-up binds is seen by every
    // later caller.
    static DataEnvironment env;
    return env;
}

void DataEnvironment::BindSave(engine::SaveFile& save) {
    // The shipped copy a first start and a reset take the rows from.
    save.Tables().SetFileName("playerdata.db");
    Get().PlayerData = &save.Tables();
}

bool DataEnvironment::Online() const {
    return isInternetAvailable ? isInternetAvailable() : InternetChecker::IsInternetAvailable(true);
}

std::string ShippedTables::PathOf(const std::string& filename) {
    return engine::ApplicationInfo::Get().buildAssetsPath + "/data/" + filename;
}

bool ShippedTables::CopyTo(const std::string& filename, const std::string& path) {
    const std::string address = PathOf(filename);
    engine::Log::Info("[ShippedTables] Request for " + address);
    std::ifstream in(address, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        engine::Log::Error("[ShippedTables] can't read '" + address + "'; the working copy stays");
        return false;
    }
    const std::string data = bytes.str();
    std::error_code ec;
    // The error code is not checked here: if the folder can't be made, the open below fails and is
    // reported there.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    size_t written = 0;
    // write may take fewer bytes than it was given, so the loop goes on from the count reached; a
    // result of zero or less ends it as a failure.
    while (ok && written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        ok = n > 0;
        if (ok) written += static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
        engine::Log::Error("[ShippedTables] can't write '" + temp + "'; the working copy stays");
        std::remove(temp.c_str());
        return false;
    }
    // A journal left by a killed save belongs to the old file; it must not be replayed into the new one.
    std::remove((path + "-journal").c_str());
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("[ShippedTables] can't replace '" + path + "': " + ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Korvane::Core

#include "boot/Consts.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string UiLanguage() {
    const std::string& l = engine::ApplicationInfo::Get().systemLanguage;
    return l == "fr" || l == "pt" || l == "es" ? l : "en";
}

bool PlausibleKey(const std::string& key) {
    if (key.size() != Consts::kProfileKeyLength) return false;
    for (unsigned char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

std::string MakeKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr uint32_t kSize = sizeof(kAlphabet) - 1;
    std::random_device device;
    std::string key;
    while (key.size() < Consts::kProfileKeyLength) {
        const uint32_t v = device();
        if (v >= (UINT32_MAX / kSize) * kSize) continue; // no bias towards the first letters
        key.push_back(kAlphabet[v % kSize]);
    }
    return key;
}

// Written to a private temporary file, synced, then renamed over: a crash leaves the old file or the new.
bool KeepKey(const std::string& path, const std::string& key) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string Consts::storeURL() {
    const std::string base = engine::Settings::Get().GetString("store_url");
    return base.empty() ? std::string() : base + UiLanguage();
}

std::string Consts::FPURLID() {
    return engine::Settings::Get().GetString("fp_url_id");
}

std::string Consts::flagsParametersURL() {
    return engine::Settings::Get().GetString("flags_parameters_url");
}

std::string Consts::PDK() {
    if (auto setting = engine::Settings::Get().Find("profile_key")) {
        if (PlausibleKey(*setting)) return *setting;
        engine::Log::Warning("[Consts] the setting profile_key must be 16 printable characters; using the kept key");
    }
    const std::string path = engine::ApplicationInfo::Get().dataPath + "/" + kProfileKeyFile;
    {
        std::ifstream in(path, std::ios::binary);
        std::string kept;
        if (in && std::getline(in, kept)) {
            if (PlausibleKey(kept)) return kept;
            engine::Log::Warning("[Consts] '" + path + "' holds no valid profile key; making a new one");
        }
    }
    const std::string key = MakeKey();
    if (!KeepKey(path, key))
        engine::Log::Error("[Consts] can't keep the profile key in '" + path + "'; it lasts this run only");
    return key;
}

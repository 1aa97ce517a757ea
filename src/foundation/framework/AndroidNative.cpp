/*
 * Stands in for phone sharing by writing a log line for each request, with the installer reported
 * as "Unknown". The byte array and screenshot calls refuse an empty subject or body with a warning
 * first, while ShareFile logs whatever path it gets.
 */
#include "foundation/framework/AndroidNative.h"

#include "engine/core/Log.h"

#include <ctime>

namespace Plimber::Native {

void AndroidNative::ShareFile(const std::string& path, const std::string&, const std::string&, bool) {
    engine::Log::Info("[AndroidNative] no send intent on this platform; not sharing " + path);
}

void AndroidNative::ShareByteArray(const std::vector<uint8_t>& picBytes, const std::string& subject,
                                   const std::string& body, bool unique, bool) {
    if (subject.empty() || body.empty()) {
        engine::Log::Warning("Body and subject cannot be null");
        return;
    }
    engine::Log::Info("[AndroidNative] no send intent on this platform; not sharing " + ImageName(unique) + " (" +
                      std::to_string(picBytes.size()) + " bytes)");
}

void AndroidNative::ShareScreenshot(const std::string& subject, const std::string& body, bool unique, bool) {
    if (subject.empty() || body.empty()) {
        engine::Log::Warning("Body and subject cannot be null");
        return;
    }
    engine::Log::Info("[AndroidNative] no send intent on this platform; not sharing " + ImageName(unique));
}

std::string AndroidNative::GetInstallerPackageName() {
    return "Unknown";
}

// The dated name uses local time down to the second, so two calls within one second return the
// same name. With a four-digit year the stamp is 17 characters, which fits the buffer with its
// terminator.
std::string AndroidNative::ImageName(bool unique) {
    if (!unique) return defaultImageName;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S", &local);
    return std::string(buf) + ".png";
}

} // namespace Plimber::Native

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plimber::Native {

// Sharing through the phone's send intent and the installer's name. Only the phone build has the
// platform bridge; everywhere else the calls log what they would have done and do nothing.
class AndroidNative {
public:
    inline static std::string defaultImageName = "screenshot.png";

    static void ShareFile(const std::string& path, const std::string& subject, const std::string& body,
                          bool allowDefault);
    static void ShareByteArray(const std::vector<uint8_t>& picBytes, const std::string& subject,
                               const std::string& body, bool unique, bool allowDefault);
    static void ShareScreenshot(const std::string& subject, const std::string& body, bool unique, bool allowDefault);
    static std::string GetInstallerPackageName();
    // The name a shared picture gets: dated when unique, else `defaultImageName`.
    static std::string ImageName(bool unique);
};

} // namespace Plimber::Native

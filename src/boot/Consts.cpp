/*
 * Looks up web addresses and the profile key in the settings on each call, so nothing is cached
 * here.
 */
#include "boot/Consts.h"

#include "boot/ProfileKeyFile.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

std::string UiLanguage() {
    const std::string& l = engine::ApplicationInfo::Get().systemLanguage;
    // Languages other than these three fall back to English: "de" gives "en".
    return l == "fr" || l == "pt" || l == "es" ? l : "en";
}

} // namespace

std::string Consts::storeURL() {
    const std::string base = engine::Settings::Get().GetString("store_url");
    // Without this check an unset address would come back as a bare "en".
    return base.empty() ? std::string() : base + UiLanguage();
}

std::string Consts::FPURLID() {
    return engine::Settings::Get().GetString("fp_url_id");
}

std::string Consts::flagsParametersURL() {
    return engine::Settings::Get().GetString("flags_parameters_url");
}

std::optional<std::string> Consts::PDK(const std::function<void()>& backUpRecord) {
    if (auto setting = engine::Settings::Get().Find("profile_key")) {
        // An unusable setting doesn't stop the start: it is reported without its value, and the
        // kept key is used.
        if (ProfileKeyFile::Usable(*setting)) return *setting;
        engine::Log::Warning("[Consts] the setting profile_key must be 16 printable characters; using the kept key");
    }
    return ProfileKeyFile::Obtain(engine::ApplicationInfo::Get().dataPath + "/" + kProfileKeyFile, backUpRecord);
}

/*
 * Checks how the application picks its language and data folder from environment variables. Each
 * test puts its variables in place through a scoped helper, calls the static queries and compares
 * the answers. When the scope ends, the helper's destructor restores the process environment, so
 * one case can't leak into the next.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Sets (or clears) environment variables for one scope and puts the old values back.
class EnvScope {
public:
    // A null value unsets the name. The old state is saved before the change, with nullopt for a
    // name that wasn't set.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        // Newest first: XDG_DATA_HOME is set twice in one scope below, and its earliest saved
        // value must be written last to win.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(ApplicationInfo, TheSystemLanguageComesFromTheLocaleVariablesInPrecedence) {
    struct Case {
        const char *all, *messages, *lang, *expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. Territory and encoding are dropped, so
    // fr_FR.UTF-8 gives fr; C, POSIX and the one-letter x fall back to en.
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
        {nullptr, "pt_BR.UTF-8", "fr_FR", "pt"},
        {"es_ES", "pt_BR", "fr_FR", "es"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {"", nullptr, "de_DE", "de"},
        {nullptr, nullptr, "x", "en"},
    };
    for (const Case& c : cases) {
        EnvScope env;
        env.Set("LC_ALL", c.all);
        env.Set("LC_MESSAGES", c.messages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(ApplicationInfo::LanguageFromEnvironment(), c.expected) << (c.lang ? c.lang : "-");
    }
}

TEST(ApplicationInfo, TheDataFolderFollowsXdgElseHome) {
    EnvScope env;
    env.Set("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(ApplicationInfo::DefaultDataPath(), "/tmp/xdg/pool");
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", "/home/player");
    EXPECT_EQ(ApplicationInfo::DefaultDataPath(), "/home/player/.local/share/pool");
    const auto& info = ApplicationInfo::Get();
    EXPECT_FALSE(info.version.empty());
    EXPECT_FALSE(info.productName.empty());
}

} // namespace

/*
 * Copies, counts and compares directory contents through std::filesystem. Copying and counting
 * share CheckExtensionCSV as their extension filter, while comparing collects sorted relative
 * paths and takes set differences. DirectoryCopy throws when its source is no directory, whereas
 * counting and comparing treat a directory that cannot be opened as empty.
 */
#include "foundation/framework/IOUtilities.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Plimber {
namespace {
// The casts matter: std::isspace is undefined for negative char values.
std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.erase(s.begin());
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

// Paths are relative to dir so that two trees can be matched, and std::set supplies the sorted
// order std::set_difference requires.
std::set<std::string> Files(const std::string& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.insert(fs::relative(it->path(), dir).string());
    return out;
}
} // namespace

// The match is case-sensitive. For ".meta" in "txt, .meta", the items become ".txt" and ".meta",
// and the second matches. Empty items are skipped, so a file without an extension matches nothing.
bool IOUtilities::CheckExtensionCSV(const std::string& extension, const std::string& list) {
    size_t start = 0;
    // A trailing comma puts start exactly at the end, where substr still validly returns an empty
    // item.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        std::string item = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty() && item.front() != '.') item = "." + item;
        if (!item.empty() && item == extension) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

void IOUtilities::DirectoryCopy(const std::string& source, const std::string& target, bool copySubDirs,
                                const std::string& ignoreExtensions, bool overwrite,
                                const std::function<void(bool, const std::string&)>& onExisting) {
    if (!fs::is_directory(source))
        throw std::runtime_error("Source directory does not exist or could not be found: " + source);
    fs::create_directories(target);
    for (const auto& e : fs::directory_iterator(source)) {
        const fs::path to = fs::path(target) / e.path().filename();
        if (e.is_directory()) {
            if (copySubDirs)
                DirectoryCopy(e.path().string(), to.string(), true, ignoreExtensions, overwrite, onExisting);
            continue;
        }
        if (CheckExtensionCSV(e.path().extension().string(), ignoreExtensions)) continue;
        if (fs::exists(to)) {
            // Called before the copy, and also for files that will be kept; the flag tells the two
            // apart.
            if (onExisting) onExisting(overwrite, to.string());
            if (!overwrite) continue;
        }
        // Replacing can be permitted unconditionally, since existing files without overwrite were
        // skipped above.
        fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
    }
}

int IOUtilities::FilesCount(const std::string& dir, const std::string& extensions, bool subDirs,
                            const std::string& ignoreExtension) {
    int n = 0;
    std::error_code ec;
    auto count = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file()) return;
        const std::string ext = e.path().extension().string();
        // Ignoring takes precedence: an extension in both lists is not counted. An empty
        // extensions list accepts every file not ignored.
        if (!ignoreExtension.empty() && CheckExtensionCSV(ext, ignoreExtension)) return;
        if (extensions.empty() || CheckExtensionCSV(ext, extensions)) ++n;
    };
    if (subDirs)
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
            count(*it);
    else
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); ++it)
            count(*it);
    return n;
}

// Only paths are compared, so files with equal names but different contents are not reported.
// Results are appended, leaving what the output vectors already hold.
void IOUtilities::CompareDirectories(const std::string& a, const std::string& b, std::vector<std::string>& onlyInA,
                                     std::vector<std::string>& onlyInB) {
    const auto fa = Files(a), fb = Files(b);
    std::set_difference(fa.begin(), fa.end(), fb.begin(), fb.end(), std::back_inserter(onlyInA));
    std::set_difference(fb.begin(), fb.end(), fa.begin(), fa.end(), std::back_inserter(onlyInB));
}

} // namespace Plimber

#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Plimber {

// File-system helpers of the framework (the game itself calls none of them).
class IOUtilities {
public:
    // Copies the files of `source` into `target` (created when missing), skipping the extensions of
    // the comma-separated `ignoreExtensions`; an existing file is replaced only with `overwrite`, and
    // `onExisting(replaced, path)` hears about each one. Throws when the source is missing.
    static void DirectoryCopy(const std::string& source, const std::string& target, bool copySubDirs,
                              const std::string& ignoreExtensions, bool overwrite,
                              const std::function<void(bool, const std::string&)>& onExisting = {});
    static int FilesCount(const std::string& dir, const std::string& extensions, bool subDirs,
                          const std::string& ignoreExtension = {});
    // Files (relative paths) of `a` missing from `b`, and of `b` missing from `a`.
    static void CompareDirectories(const std::string& a, const std::string& b, std::vector<std::string>& onlyInA,
                                   std::vector<std::string>& onlyInB);
    // Whether `extension` is one of the comma-separated list (items trimmed, a leading point added).
    static bool CheckExtensionCSV(const std::string& extension, const std::string& list);
};

} // namespace Plimber

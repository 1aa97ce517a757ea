#pragma once

#include "RecordedShot.h"

#include <optional>
#include <string>
#include <vector>

namespace shottest {

// The recorded-shot files of tests/data/shots (their README has the format).
namespace ShotFile {

// Every stroke must carry its outcome unless the file is being recorded.
std::optional<RecordedShot> Parse(const std::string& text, bool outcomesRequired, std::string& error);
// The same file with each stroke's "expect" replaced by what was seen; the rest stays as written.
std::string WithOutcomes(const std::string& text, const std::vector<ShotOutcome>& outcomes);
// One line per difference; empty when `seen` matches `want` within `tolerance`.
std::vector<std::string> Differences(const ShotOutcome& want, const ShotOutcome& seen, float tolerance);

} // namespace ShotFile

} // namespace shottest

/*
 * Produces a repeatable stream of damaged inputs for parser tests. Next copies a random sample,
 * applies one to five random edits and trims the result; the samples stay unchanged, so damage
 * doesn't build up between calls. The random choices go through Pick and advance one shared
 * generator, so the seed and the order of calls fix the stream.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzztest {

// Seeded byte-level mutations of sample inputs, with the tokens the parsers split on, so the
// mutants reach past the first syntax check.
class Mutator {
public:
    // Both lists need at least one text: Pick gives index 0 for an empty list too, and the callers
    // use it directly.
    Mutator(uint32_t seed, std::vector<std::string> samples, std::vector<std::string> tokens)
        : m_rng(seed), m_samples(std::move(samples)), m_tokens(std::move(tokens)) {}

    std::string Next() {
        std::string s = m_samples[Pick(m_samples.size())];
        const int steps = 1 + static_cast<int>(Pick(5));
        for (int i = 0; i < steps; ++i)
            Mutate(s);
        // Trimmed after the last edit, since inserts and splices can make the text longer.
        if (s.size() > kMaxBytes) s.resize(kMaxBytes);
        return s;
    }

    // Inputs per parser: POOL_MUTATION_RUNS, else a count that keeps an ordinary test run quick.
    static long Runs(long quick = 2000) {
        const char* env = std::getenv("POOL_MUTATION_RUNS");
        // Text that isn't a number reads as 0, and so falls back to `quick` like zero or a
        // negative count.
        const long n = env ? std::strtol(env, nullptr, 10) : 0;
        return n > 0 ? n : quick;
    }

private:
    static constexpr size_t kMaxBytes = 1u << 16;

    // A uniform index from 0 to n - 1. The test for zero is needed because 0 - 1 would wrap round
    // to the largest size_t.
    size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }

    void Mutate(std::string& s) {
        // The length is given because the first byte is NUL, which would otherwise end the view at
        // once.
        static const std::string_view kBytes("\0\xff\"|,#\n\r{}[]:-.e9 \\", 20);
        // Includes values just past common types: 2147483648 is one above the largest int32,
        // 4294967296 one above the largest uint32, and 1e39 is too large for a float.
        static const char* kNumbers[] = {"-2000000000", "1e39", "-1e400",     "99999999999999999999",
                                         "NaN",         "-0",   "4294967296", "2147483648",
                                         "0.0000001",   "inf"};
        // May equal the length, which insert, erase and substr accept as the end of the text;
        // anything higher would throw.
        const size_t at = Pick(s.size() + 1);
        switch (Pick(8)) {
        case 0:
            if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1u << Pick(8));
            break;
        case 1:
            if (!s.empty()) s[Pick(s.size())] = kBytes[Pick(kBytes.size())];
            break;
        case 2:
            s.insert(at, m_tokens[Pick(m_tokens.size())]);
            break;
        case 3:
            // A count that runs past the end is cut to what is left.
            s.erase(at, 1 + Pick(16));
            break;
        case 4: {
            const std::string piece = s.substr(at, 1 + Pick(64));
            s.insert(Pick(s.size() + 1), piece);
            break;
        }
        case 5: {
            const std::string& other = m_samples[Pick(m_samples.size())];
            // Joins the head of this text to the tail of a sample. Either part can be empty.
            s = s.substr(0, at) + other.substr(Pick(other.size() + 1));
            break;
        }
        case 6: {
            // A number swapped for one at the edge of a range.
            const size_t digit = s.find_first_of("0123456789", at);
            if (digit == std::string::npos) break;
            // The run starts at a digit, so a leading minus stays: in "-22.286,0.5" the part
            // "22.286" is replaced, and "1e39" gives "-1e39,0.5".
            const size_t end = s.find_first_not_of("0123456789.-+e", digit);
            s.replace(digit, (end == std::string::npos ? s.size() : end) - digit, kNumbers[Pick(std::size(kNumbers))]);
            break;
        }
        default:
            s.insert(at, std::string(1 + Pick(8), kBytes[Pick(kBytes.size())]));
            break;
        }
    }

    std::mt19937 m_rng;
    std::vector<std::string> m_samples;
    std::vector<std::string> m_tokens;
};

} // namespace fuzztest

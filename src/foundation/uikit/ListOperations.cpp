/*
 * Draws by taking numbers out of a pool of 0..n-1, so none can come up twice.
 */
#include "foundation/uikit/ListOperations.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <numeric>
#include <string>

std::vector<int> ListOperations::CreateRandomIntArray(int n, int m, bool verbose) {
    // Clamping n first means a negative length behaves as 0: a positive m is then cut to 0 and the
    // result is empty. A negative m skips the loop too.
    n = std::max(0, n);
    if (m > n) {
        engine::Log::Warning("[ListOperations] Asked for " + std::to_string(m) + " distinct numbers of " +
                             std::to_string(n) + "; drawing " + std::to_string(n));
        m = n;
    }
    std::vector<int> pool(static_cast<size_t>(n));
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<int> out;
    for (int i = 0; i < m; ++i) {
        const int at = engine::Random::Shared().Range(0, static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<size_t>(at)]);
        // With a pool of {0, 1, 2}, drawing index 1 leaves {0, 2}, so index 1 next yields 2.
        pool.erase(pool.begin() + at);
    }
    if (verbose) {
        std::string line;
        for (size_t i = 0; i < out.size(); ++i)
            line += (i ? "," : "") + std::to_string(out[i]);
        engine::Log::Info("[ListOperations] " + line);
    }
    return out;
}

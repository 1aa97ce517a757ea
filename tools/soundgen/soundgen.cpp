// Writes the game's sound effects as 16-bit mono WAV files into the folder given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Sets both the number of samples made per second and the rate written in the header, so pitch and
// length stay true if it changes.
constexpr int RATE = 44100;
constexpr float PI = 3.14159265358979f;

// A small seeded noise source, so the files are the same on every build.
struct Noise {
    // Must not be zero: shifts and XORs of zero give zero for good, and the noise would be a
    // constant.
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 gives 0 to 2, and taking off 1 centres the noise on zero.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::vector<float> Samples(float seconds) {
    // Starts as silence so that callers can add sounds on top; a fraction of a sample is cut off.
    return std::vector<float>(static_cast<size_t>(seconds * RATE), 0.0f);
}

// A struck hard body: a few decaying partials over a short burst of noise.
std::vector<float> Knock(float seconds, const std::vector<float>& partials, float decay, float noiseLevel,
                         float noiseDecay) {
    auto s = Samples(seconds);
    Noise n;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        float v = 0.0f;
        // Higher partials start quieter and die sooner. With a decay of 28, the second begins at
        // half strength and fades at 56 per second.
        for (size_t k = 0; k < partials.size(); ++k)
            v += std::sin(2.0f * PI * partials[k] * t) * std::exp(-t * decay * (1.0f + static_cast<float>(k))) /
                 static_cast<float>(k + 1);
        v += n.Next() * noiseLevel * std::exp(-t * noiseDecay);
        s[i] = v;
    }
    return s;
}

std::vector<float> Pocket() {
    // A thud, then the ball rolling down the gutter.
    auto s = Knock(0.6f, {110.0f, 180.0f}, 9.0f, 0.5f, 30.0f);
    Noise n;
    float low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // Moves 5% of the way to each new noise value, which smooths the hiss into a low rumble.
        low += (n.Next() - low) * 0.05f;
        // The roll waits 0.08 seconds for the thud, then swells 18 times a second between 0.2 and
        // 1 while it fades.
        const float roll = t > 0.08f ? std::exp(-(t - 0.08f) * 5.0f) * (0.6f + 0.4f * std::sin(2 * PI * 18 * t)) : 0.0f;
        s[i] += low * roll * 2.5f;
    }
    return s;
}

std::vector<float> Click() {
    auto s = Samples(0.05f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        // The lower tone is half as loud but fades more slowly, so it is what remains at the end.
        s[i] = std::sin(2 * PI * 2200 * t) * std::exp(-t * 120.0f) +
               std::sin(2 * PI * 1100 * t) * std::exp(-t * 80.0f) * 0.5f;
    }
    return s;
}

// Soft bell notes one after the other: the menu's and the result's little tunes.
std::vector<float> Notes(const std::vector<float>& pitches, float step, float ring) {
    // Leaves room for the last note to ring: three notes at 0.09 with a ring of 0.35 take 0.62
    // seconds.
    auto s = Samples(step * static_cast<float>(pitches.size()) + ring);
    for (size_t k = 0; k < pitches.size(); ++k) {
        const size_t start = static_cast<size_t>(step * static_cast<float>(k) * RATE);
        // Each note sounds on to the end of the buffer, so later ones overlap it.
        for (size_t i = start; i < s.size(); ++i) {
            const float t = static_cast<float>(i - start) / RATE;
            // Rises over the first 5 ms so a note doesn't start with a click, then falls to about
            // 2% after ring seconds.
            const float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 4.0f / ring);
            s[i] += (std::sin(2 * PI * pitches[k] * t) + 0.3f * std::sin(4 * PI * pitches[k] * t)) * env;
        }
    }
    return s;
}

// Takes the samples by value because the fade changes them.
bool Write(const std::filesystem::path& path, std::vector<float> s) {
    // The small floor keeps a silent sound from dividing by zero. Scaling by the peak later puts
    // the loudest sample at about 29490, 90% of the 16-bit limit.
    float peak = 1e-6f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    // Fade the tail so no file ends on a click.
    const size_t fade = std::min<size_t>(s.size(), 441);
    // The last sample is multiplied by 0 and the gain climbs backwards from there over 441
    // samples, 10 ms at this rate.
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Copies the bytes in the machine's own order; WAV expects little-endian, so the tool has to
    // run on such a machine.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    put16(1);
    put16(1);
    put32(RATE);
    put32(RATE * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (float v : s)
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v / peak * 0.9f * 32767.0f))));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error isn't checked here, because a folder that can't be made shows up when the first
    // file fails to open.
    std::filesystem::create_directories(dir, ec);
    struct Sound {
        const char* name;
        std::vector<float> samples;
    };
    // Every sound is built in memory before the first is written, and each name becomes a file
    // name.
    const Sound sounds[] = {
        {"Ball", Knock(0.25f, {2800.0f, 4100.0f, 5300.0f}, 28.0f, 0.6f, 400.0f)},
        {"Shot", Knock(0.2f, {900.0f, 1500.0f}, 35.0f, 0.9f, 250.0f)},
        {"Cushion", Knock(0.3f, {140.0f, 260.0f}, 14.0f, 0.4f, 90.0f)},
        {"Pocket", Pocket()},
        {"Click", Click()},
        {"Open", Notes({523.3f, 659.3f, 784.0f}, 0.09f, 0.35f)},
        {"Win", Notes({523.3f, 659.3f, 784.0f, 1046.5f}, 0.12f, 0.6f)},
        {"Loss", Notes({392.0f, 329.6f, 261.6f}, 0.18f, 0.5f)},
        {"Booster", Notes({1318.5f, 1760.0f}, 0.05f, 0.25f)},
        // Slow looping lines behind a match, one per music key of the catalogue.
        {"MatchMusic0", Notes({261.6f, 329.6f, 392.0f, 440.0f, 392.0f, 329.6f, 293.7f, 329.6f, 261.6f, 220.0f, 261.6f,
                               293.7f, 329.6f, 293.7f, 261.6f, 196.0f},
                              0.5f, 1.5f)},
        {"MatchMusic1", Notes({220.0f, 261.6f, 329.6f, 261.6f, 293.7f, 349.2f, 440.0f, 349.2f, 329.6f, 392.0f, 493.9f,
                               392.0f, 440.0f, 329.6f, 261.6f, 246.9f},
                              0.45f, 1.4f)},
        {"MatchMusic2", Notes({293.7f, 370.0f, 440.0f, 587.3f, 440.0f, 370.0f, 329.6f, 392.0f, 493.9f, 392.0f, 370.0f,
                               440.0f, 370.0f, 293.7f, 329.6f, 277.2f},
                              0.4f, 1.3f)},
    };
    // Stops at the first failure; files already written stay in the folder.
    for (const auto& s : sounds) {
        if (!Write(dir / (std::string(s.name) + ".wav"), s.samples)) {
            std::fprintf(stderr, "soundgen: can't write %s\n", (dir / s.name).string().c_str());
            return 1;
        }
    }
    return 0;
}

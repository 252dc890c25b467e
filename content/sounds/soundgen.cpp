// Makes the game's sounds from sounds.recipe at build time, and checks made sounds against the recipe.
//   soundgen RECIPE OUTDIR           writes OUTDIR/NAME.wav for every line of the recipe
//   soundgen --check RECIPE DIR      reads them back: format, length, level, clean seams and ends
// Everything is seeded, so the same recipe always gives the same files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.hpp"
#include "Voices.hpp"
#include "Wav.hpp"

namespace soundgen {
namespace {

struct Line {
    std::string name, voice, channel;
    double seconds = 0;
    uint64_t seed = 0;
    float peakDb = 0;
    bool loop = false;
    int lineNo = 0;
};

const std::set<std::string> kChannels{"volMaster", "volBGM", "volBGMradio", "volSE", "volSEfire"};

bool ParseRecipe(const std::string& path, std::vector<Line>& out, std::string& whyNot) {
    std::ifstream file(path);
    if (!file) {
        whyNot = "cannot open recipe " + path;
        return false;
    }
    std::string text;
    std::set<std::string> names;
    for (int no = 1; std::getline(file, text); ++no) {
        if (text.empty() || text[0] == '#' || text.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream in(text);
        in.imbue(std::locale::classic());  // "0.5" must read the same under any locale
        Line l;
        std::string mode;
        l.lineNo = no;
        auto fail = [&](const std::string& what) {
            whyNot = path + ":" + std::to_string(no) + ": " + what;
            return false;
        };
        if (!(in >> l.name >> l.voice >> l.seconds >> l.seed >> l.peakDb >> l.channel >> mode)) {
            return fail("expected 'name voice seconds seed peak_dB channel loop|once'");
        }
        if (l.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            return fail("name '" + l.name + "' may hold only a-z, 0-9 and _");
        }
        if (!names.insert(l.name).second) return fail("sound '" + l.name + "' is listed twice");
        if (!IsVoice(l.voice)) return fail("unknown voice '" + l.voice + "'");
        if (!(l.seconds > 0.01 && l.seconds <= 120)) return fail("seconds must lie in (0.01, 120]");
        if (!(l.peakDb < 0 && l.peakDb > -40)) return fail("peak_dB must lie in (-40, 0)");
        if (!kChannels.count(l.channel)) return fail("unknown mixer channel '" + l.channel + "'");
        if (mode != "loop" && mode != "once") return fail("last column must be 'loop' or 'once', not '" + mode + "'");
        l.loop = mode == "loop";
        out.push_back(l);
    }
    if (out.empty()) {
        whyNot = path + ": no sounds listed";
        return false;
    }
    return true;
}

// A one-shot must not end in a click, whatever its voice left ringing.
void FadeTail(std::vector<float>& s) {
    size_t n = std::min<size_t>(s.size() / 4, static_cast<size_t>(0.06 * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * x);
    }
}

std::vector<float> Render(const Line& l) {
    Buffer buf(l.seconds, l.loop);
    Rng rng(l.seed);
    RenderVoice(l.voice, buf, rng);
    // Voices leave a hair of DC from their filters; a gentle high-pass keeps speakers honest.
    Biquad dc = Biquad::Highpass(25.0f);
    FilterInPlace(buf, [&](float x) { return dc.Process(x); });
    if (!l.loop) FadeTail(buf.samples);
    float peak = 0;
    for (float s : buf.samples) peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0 ? DbToGain(l.peakDb) / peak : 0.0f;
    for (float& s : buf.samples) s *= gain;
    return buf.samples;
}

int Generate(const std::vector<Line>& lines, const std::string& outDir) {
    auto begin = std::chrono::steady_clock::now();
    double total = 0;
    for (const Line& l : lines) {
        std::string why;
        if (!WriteWav(outDir + "/" + l.name + ".wav", Render(l), kSampleRate, why)) {
            std::fprintf(stderr, "soundgen: %s\n", why.c_str());
            return 1;
        }
        total += l.seconds;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soundgen: %zu sounds, %.1f s of audio, in %lld ms\n", lines.size(), total, static_cast<long long>(ms));
    return 0;
}

float ToDb(float x) { return 20.0f * std::log10(std::max(x, 1e-9f)); }

float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Empty when the file is as the recipe says; otherwise what is wrong with it.
std::string CheckOne(const Line& l, const std::string& dir) {
    WavInfo w;
    std::string why;
    if (!ReadWav(dir + "/" + l.name + ".wav", w, why)) return why;
    if (w.channels != 1 || w.bitsPerSample != 16 || w.sampleRate != kSampleRate) return "not 16-bit mono at 44.1 kHz";
    const std::vector<float>& s = w.samples;
    const size_t expected = static_cast<size_t>(std::lround(l.seconds * kSampleRate));
    if (s.size() != expected) return "has " + std::to_string(s.size()) + " samples, the recipe asks for " + std::to_string(expected);
    float peak = 0, maxStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (i > 0) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    if (std::fabs(ToDb(peak) - l.peakDb) > 0.2f) return "peaks at " + std::to_string(ToDb(peak)) + " dB, not " + std::to_string(l.peakDb);
    if (l.loop) {
        // Around the seam the sound must move no more than it does anywhere inside. Its head may be
        // louder than its tail (music comes round on a downbeat) but not much quieter: that is what a
        // fade-in or a tail that was cut off instead of wrapped would sound like.
        if (std::fabs(s.front() - s.back()) > maxStep) return "jumps at the loop seam";
        const size_t win = static_cast<size_t>(0.2 * kSampleRate);
        float head = ToDb(Rms(s, 0, win)), tail = ToDb(Rms(s, s.size() - win, win));
        if (head < tail - 9.0f) return "drops in level across the loop seam";
    } else {
        const size_t win = static_cast<size_t>(0.005 * kSampleRate);
        if (std::fabs(s.front()) > 0.05f) return "starts with a click";
        for (size_t i = s.size() - win; i < s.size(); ++i) {
            if (std::fabs(s[i]) > 0.01f) return "does not end in silence";
        }
    }
    // The file must be what this recipe makes now, not a leftover of an older one.
    std::vector<float> fresh = Render(l);
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::lround(std::clamp(fresh[i], -1.0f, 1.0f) * 32767.0f) != std::lround(s[i] * 32767.0f)) {
            return "differs from a fresh render at sample " + std::to_string(i);
        }
    }
    return {};
}

int Check(const std::vector<Line>& lines, const std::string& dir) {
    int passed = 0, failed = 0;
    for (const Line& l : lines) {
        std::string problem = CheckOne(l, dir);
        if (problem.empty()) {
            ++passed;
            std::printf("ok   %-10s %6.2f s  %s  %s\n", l.name.c_str(), l.seconds, l.loop ? "loop" : "once", l.channel.c_str());
        } else {
            ++failed;
            std::printf("FAIL %-10s %s (recipe line %d)\n", l.name.c_str(), problem.c_str(), l.lineNo);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace soundgen

int main(int argc, char** argv) {
    using namespace soundgen;
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: soundgen RECIPE OUTDIR | soundgen --check RECIPE DIR\n");
        return 2;
    }
    std::vector<Line> lines;
    std::string why;
    if (!ParseRecipe(argv[check ? 2 : 1], lines, why)) {
        std::fprintf(stderr, "soundgen: %s\n", why.c_str());
        return 2;
    }
    return check ? Check(lines, argv[3]) : Generate(lines, argv[2]);
}

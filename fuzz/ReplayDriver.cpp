// The fuzz targets without libFuzzer, for CI on the normal compiler: every file of the seed corpus, then
// a fixed number of mutated inputs from a seeded generator (so a failing run repeats exactly), fed to the
// same LLVMFuzzerTestOneInput. When an input aborts (a property check) or a sanitizer stops the run, the
// driver writes that input to a file first, so the message names a file that reproduces it.
//
//   fuzz_X CORPUS_DIR [--mutations N] [--seed S] [--keep-failing FILE]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "fuzz/FuzzTarget.hpp"
#include "tests/robustness/support/Generator.hpp"

namespace {

struct Options {
    std::string corpus;
    long mutations = 2000;
    std::uint64_t seed = 1;
    std::string keep = "fuzz-failing-input";
};

using robust::Generator;

// Pieces that parsers of JSON, numbers, dates, UTF-8 and markup tend to trip on.
const char* const kTokens[] = {
    "{", "}", "[", "]", "\"", ",", ":", "null", "true", "false", "-0", "1e999", "-1e999", "4.9e-324",
    "2147483648", "-2147483649", "9223372036854775807", "-9223372036854775808", "18446744073709551616",
    "0.1", "NaN", "\\u0000", "\\ud800", "\xed\xa0\x80", "\xff", "\xc0\x80", "\xe3\x81\x82", "\xf0\x9f\x94\xa5",
    "<b>", "</b>", "<i>", "</i>", "<color=#ff000080>", "<color=>", "</color>", "<size=40>", "<size=-99999999999>",
    "</size>", "<", ">", "@", "@/", "@..", "../", "sprite:", "story:", "clip:", "#", "~1", "%", "{$", "}",
};

std::string Mutate(const std::vector<std::string>& seeds, Generator& g) {
    std::string s = seeds.empty() ? std::string() : seeds[g.Below(seeds.size())];
    int edits = 1 + static_cast<int>(g.Below(4));
    for (int e = 0; e < edits; ++e) {
        std::size_t at = g.Below(s.size() + 1);
        switch (g.Below(7)) {
            case 0:  // flip a bit
                if (!s.empty()) s[g.Below(s.size())] ^= static_cast<char>(1u << g.Below(8));
                break;
            case 1:  // any byte
                if (!s.empty()) s[g.Below(s.size())] = static_cast<char>(g.Below(256));
                break;
            case 2:  // drop a range
                if (!s.empty()) s.erase(g.Below(s.size()), 1 + g.Below(16));
                break;
            case 3:  // repeat a range
                if (!s.empty()) {
                    std::size_t from = g.Below(s.size());
                    s.insert(at, s.substr(from, 1 + g.Below(32)));
                }
                break;
            case 4:  // a token
                s.insert(at, kTokens[g.Below(sizeof kTokens / sizeof kTokens[0])]);
                break;
            case 5:  // the tail of another seed
                if (!seeds.empty()) {
                    const std::string& other = seeds[g.Below(seeds.size())];
                    s = s.substr(0, at) + other.substr(std::min(other.size(), g.Below(other.size() + 1)));
                }
                break;
            default:  // cut short, as a torn write leaves a file
                s.resize(at);
                break;
        }
    }
    return s;
}

bool ReadArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--mutations" && i + 1 < argc) o.mutations = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--seed" && i + 1 < argc) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--keep-failing" && i + 1 < argc) o.keep = argv[++i];
        else if (o.corpus.empty() && a.rfind("--", 0) != 0) o.corpus = a;
        else return false;
    }
    return !o.corpus.empty();
}

std::vector<std::string> ReadCorpus(const std::string& folder, std::vector<std::string>& names) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        seeds.push_back(s.str());
        names.push_back(p.string());
    }
    return seeds;
}

// The input being run and where to keep it, for the handlers below (which may only make plain calls).
const std::string* gCurrent = nullptr;
const char* gKeepPath = nullptr;

void KeepCurrentInput() {
    if (!gCurrent || !gKeepPath) return;
    int fd = ::open(gKeepPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const char* p = gCurrent->data();
    std::size_t left = gCurrent->size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    const char note[] = "fuzz replay: the failing input is kept in the --keep-failing file\n";
    (void)!::write(2, note, sizeof note - 1);
}

void OnAbort(int) {
    KeepCurrentInput();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

void Run(const std::string& input) {
    gCurrent = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    gCurrent = nullptr;
}

}  // namespace

// The sanitizers call this before they end the process on a finding (GCC's and clang's alike).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

int main(int argc, char** argv) {
    Options o;
    if (!ReadArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [--mutations N] [--seed S] [--keep-failing FILE]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> names;
    std::vector<std::string> seeds = ReadCorpus(o.corpus, names);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed inputs in '%s'\n", o.corpus.c_str());
        return 2;
    }
    gKeepPath = o.keep.c_str();
    std::signal(SIGABRT, OnAbort);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(KeepCurrentInput);
    for (const auto& seed : seeds) Run(seed);
    Generator g(o.seed);
    for (long i = 0; i < o.mutations; ++i) Run(Mutate(seeds, g));
    std::printf("%zu seed inputs and %ld mutations from seed %llu: no finding\n", seeds.size(), o.mutations,
                static_cast<unsigned long long>(o.seed));
    return 0;
}

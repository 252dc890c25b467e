// What every fuzz target shares: the libFuzzer entry point, a check that stops the run loudly when a
// property of the parser does not hold (the sanitizers catch the memory faults on their own), and a quiet
// development log, since a million inputs would otherwise print a million lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/app/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A parser that accepts a text must give the same thing back after writing it out again; when it does
// not, the input is a finding, and abort() makes both libFuzzer and the replay driver keep it.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}
#define FUZZ_CHECK(cond)                              \
    do {                                              \
        if (!(cond)) ::fuzz::Fail(#cond);             \
    } while (0)

// Swallows the log lines of one input; lines are still formatted, so their code runs under the sanitizers.
class QuietLog {
public:
    QuietLog() : token_(engine::AddLogSink([](std::string_view) {})) {}

private:
    engine::LogSinkToken token_;
};

}  // namespace fuzz

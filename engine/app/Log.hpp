// The development log: one plain UTF-8 line per event. Where lines go (stdout for headless runs, stderr
// and a file for window runs, a capture in tests) is decided by whoever installs a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to every installed sink. With no sink installed the line goes to stderr, so that a
// tool which forgot to choose still shows what happened.
void Log(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;

// Sinks are installed for the lifetime of the returned token; destroying the token removes the sink.
class LogSinkToken {
public:
    LogSinkToken() = default;
    explicit LogSinkToken(int id) : id_(id) {}
    LogSinkToken(LogSinkToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    LogSinkToken& operator=(LogSinkToken&& other) noexcept;
    LogSinkToken(const LogSinkToken&) = delete;
    LogSinkToken& operator=(const LogSinkToken&) = delete;
    ~LogSinkToken();

private:
    int id_ = 0;
};

[[nodiscard]] LogSinkToken AddLogSink(LogSink sink);

// Collects every line written while it lives; tests assert on exact lines with it.
class LogCapture {
public:
    LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    int Count(std::string_view line) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSinkToken token_;
};

}  // namespace engine

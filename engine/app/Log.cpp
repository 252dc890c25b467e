// The log keeps its sinks in a small table; the game is single-threaded, so no locking is needed.
#include "engine/app/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

int nextSinkId = 1;

void RemoveSink(int id) {
    auto& sinks = Sinks();
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

}  // namespace

void Log(std::string_view line) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        return;
    }
    // A sink may add or remove sinks while it runs; iterate over a copy of the ids.
    std::vector<int> ids;
    ids.reserve(sinks.size());
    for (const auto& entry : sinks) ids.push_back(entry.id);
    for (int id : ids) {
        auto it = std::find_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; });
        if (it != sinks.end()) it->sink(line);
    }
}

LogSinkToken& LogSinkToken::operator=(LogSinkToken&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) RemoveSink(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

LogSinkToken::~LogSinkToken() {
    if (id_ != 0) RemoveSink(id_);
}

LogSinkToken AddLogSink(LogSink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return LogSinkToken(id);
}

LogCapture::LogCapture() : token_(AddLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine

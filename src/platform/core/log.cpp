/*
 * Splits each message into lines and hands every line to stderr, the open file and the registered
 * sinks, each under its own condition. All calls share one process-wide state, which has no lock.
 * LogCapture is a sink that stores the lines for as long as it lives.
 */
#include "platform/core/log.hpp"

#include "platform/core/output_file.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace platform {

namespace {
struct LogState {
    bool echo = true;
    bool echoInfo = true;
    std::unique_ptr<OutputFile> file;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Detail: return "detail: ";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

// The lines of a message: split at "\n" and "\r\n"; the break after the last line ends it rather
// than starting an empty one, and an empty message is one empty line.
std::vector<std::string_view> SplitLines(std::string_view message) {
    // For example "a\r\n\nb\n" gives "a", "" and "b". The views point into the message and must
    // not outlive it.
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = message.find('\n');
        std::string_view line = message.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos || end + 1 == message.size()) break;
        message.remove_prefix(end + 1);
    }
    return lines;
}

void WriteLine(LogState& s, LogLevel level, std::string_view line) {
    // Info follows its own switch, Detail never passes, and the other levels depend on `echo`
    // alone.
    const bool toTerminal = level == LogLevel::Info ? s.echoInfo : level != LogLevel::Detail;
    if (s.echo && toTerminal)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (s.file) s.file->Write(std::string(Prefix(level)).append(line).append("\n"));
    // Sinks get the level apart and the line without its prefix.
    for (auto& [id, sink] : s.sinks) sink(level, line);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    for (std::string_view line : SplitLines(message)) WriteLine(s, level, line);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    // The earlier file is dropped first, so a failed opening leaves no file at all.
    s.file.reset();
    if (path.empty()) return true;
    s.file = std::make_unique<OutputFile>(path);
    if (!s.file->Failed()) return true;
    s.file.reset();
    return false;
}

std::string Log::FileError() {
    auto& s = State();
    return s.file ? s.file->Error() : std::string();
}

bool Log::CloseFile(std::string* why) {
    auto& s = State();
    if (!s.file) return true;
    const bool closed = s.file->Close();
    // The reason is copied out before the reset destroys the file that holds it.
    if (!closed && why) *why = s.file->Error();
    s.file.reset();
    return closed;
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }

void Log::SetEchoInfo(bool on) { State().echoInfo = on; }

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids count up rather than being reused, so removing a sink twice cannot hit a later one.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

// The sink holds `this`, which is why a capture cannot be copied and must unregister when it goes.
LogCapture::LogCapture()
    : sinkId(Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

int LogCapture::Count(std::string_view line) const {
    // Counts whole lines equal to `line`, whereas Contains accepts a part of one.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace platform

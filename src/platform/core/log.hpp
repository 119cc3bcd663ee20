#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Detail is for what a library said on its own, which the player has no use for on the terminal:
// it goes to the file and the captures, never to stderr. Info is the game's own account of what it
// does. Notice is what the program tells the person at the terminal (where an output file went), and
// reaches stderr whenever echoing is on.
enum class LogLevel { Detail, Info, Notice, Warning, Error };

// The one log of the process. Lines go to stderr (unless silenced; Info only when asked for), to an
// optional file, and to every active capture, so that tests can read what the game wrote. A message of several lines is written as
// that many lines, each with the level's prefix, and every line in the file ends with a newline.
class Log {
public:
    static void Detail(std::string_view line) { Write(LogLevel::Detail, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Notice(std::string_view line) { Write(LogLevel::Notice, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Appends every line to this file (truncated when opened). An empty path closes it.
    static bool OpenFile(const std::string& path);
    // Why the file stopped taking lines (a full disk, say), or empty while it takes them. After a
    // failure the file keeps the whole lines written before it and gets no more.
    static std::string FileError();
    // Closes the file; false, with the reason in `why` when given, when closing it or an earlier
    // write failed.
    static bool CloseFile(std::string* why = nullptr);
    static void SetEcho(bool toStderr);
    // Whether Info lines reach stderr too (they always reach the file and the captures).
    static void SetEchoInfo(bool on);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    int Count(std::string_view line) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    int sinkId;
};

}  // namespace platform

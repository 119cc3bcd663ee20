#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A file the game writes for its user (the log, the trace, a screenshot), with every write and the
// close checked. Writes are whole pieces (a line, a picture) that go to the system at once, unbuffered;
// when one fails the file is cut back to the pieces written before it, so a reader never meets half of
// one. After the first failure nothing more is written and Error() says why.
class OutputFile {
public:
    // Opens `path` for writing, emptying it; Failed() tells whether that worked.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& Path() const { return path; }
    bool Failed() const { return !error.empty(); }
    // Why the file could not be opened, written or closed; empty while all is well.
    const std::string& Error() const { return error; }

    bool Write(std::string_view piece);
    // Closes the file (again: nothing more); false when that or an earlier step failed. Further
    // writes fail.
    bool Close();
    // Closes the file and removes it when it is a regular file (never a device or what a link points
    // to), for a file whose writing failed and that no one should read.
    void Discard();

    // Writes `bytes` as the whole content of `path`; on failure nothing is left at `path` and `error`
    // says why.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);

private:
    void Fail(int errorNumber);

    std::string path;
    int fd = -1;
    std::uint64_t written = 0;  // bytes of complete pieces
    std::string error;
};

}  // namespace platform

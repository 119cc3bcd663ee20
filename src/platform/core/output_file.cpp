#include "platform/core/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

}  // namespace

OutputFile::OutputFile(std::string path) : path(std::move(path)) {
    fd = ::open(this->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail(errno);
}

OutputFile::~OutputFile() {
    if (fd >= 0) ::close(fd);
}

void OutputFile::Fail(int errorNumber) {
    if (error.empty()) error = errorNumber ? std::strerror(errorNumber) : "the write did not complete";
}

bool OutputFile::Write(std::string_view piece) {
    if (fd < 0 || Failed()) return false;
    std::size_t done = 0;
    while (done < piece.size()) {
        const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Fail(n < 0 ? errno : 0);
            // Cut a regular file back to the pieces before this one; a device or a pipe cannot be
            // cut, and a failed cut leaves the start of the piece, which nothing more can help.
            if (IsRegularFile(path) && ::ftruncate(fd, static_cast<off_t>(written)) != 0) Fail(errno);
            ::close(fd);
            fd = -1;
            return false;
        }
    }
    written += piece.size();
    return true;
}

bool OutputFile::Close() {
    if (fd >= 0) {
        // Some file systems report a failed write only here.
        if (::close(fd) != 0) Fail(errno);
        fd = -1;
    }
    return !Failed();
}

void OutputFile::Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (IsRegularFile(path)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out(path);
    if (out.Write(bytes) && out.Close()) return true;
    error = out.Error();
    out.Discard();
    return false;
}

}  // namespace platform

/*
 * Points the stderr descriptor at a temporary file until Lines or the destructor puts the saved
 * one back. Switching the descriptor also catches writes that bypass the stdio stream. If the file
 * or the switch fails, stderr stays as it was and Lines returns nothing.
 */
#include "platform/sound/stderr_capture.hpp"

#include <unistd.h>

namespace platform {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    held = std::tmpfile();
    if (!held) return;
    saved = ::dup(STDERR_FILENO);
    if (saved < 0 || ::dup2(::fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        saved = -1;
        std::fclose(held);
        held = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    Restore();
    if (held) std::fclose(held);
}

void StderrCapture::Restore() {
    if (saved < 0) return;
    // Text still buffered in the stream must reach the temporary file before the descriptor is
    // switched back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    saved = -1;
}

std::vector<std::string> StderrCapture::Lines() {
    Restore();
    std::vector<std::string> lines;
    if (!held) return lines;
    std::rewind(held);
    std::string line;
    for (int c = std::fgetc(held); c != EOF; c = std::fgetc(held)) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    // Keeps a last line that ended without a break.
    if (!line.empty()) lines.push_back(line);
    std::fclose(held);
    held = nullptr;
    return lines;
}

}  // namespace platform

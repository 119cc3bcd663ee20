#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Holds back what is written to the process's stderr while it lives, from this and every other
// library, so that a sound library probing outputs that are not there (a page of messages from each
// driver it tries) does not bury the one line that matters. Lines() ends the capture and gives what
// was written, for the log file. Nothing of our own should be logged meanwhile: it would be held too.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores stderr and returns the lines written since the capture began, without their breaks.
    std::vector<std::string> Lines();

private:
    void Restore();

    std::FILE* held = nullptr;  // a temporary file: a pipe could fill up and block the writer
    int saved = -1;             // the real stderr
};

}  // namespace platform

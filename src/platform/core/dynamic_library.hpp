#pragma once

#include <string>

namespace platform {

// A shared library opened at run time rather than linked, and the calls looked up in it. The first
// thing that goes wrong is kept as the problem: the file cannot be opened, or the first call it lacks.
// The library stays loaded when this goes (the calls looked up live as long as the process), unless
// Close unloads it first, which only a library none of whose calls has run may do.
class DynamicLibrary {
public:
    // The library of that file name, searched as the dynamic loader searches.
    explicit DynamicLibrary(const std::string& fileName);

    // Points `target` at the call of that name, or at nothing (and keeps the problem) when it is missing.
    template <typename Function>
    void Find(const char* symbol, Function& target) {
        target = reinterpret_cast<Function>(Lookup(symbol));
    }

    // Why the library or one of its calls cannot be had; empty while all is well.
    const std::string& Problem() const { return problem; }
    void Close();

private:
    void* Lookup(const char* symbol);

    std::string fileName;
    void* handle = nullptr;
    std::string problem;
};

}  // namespace platform

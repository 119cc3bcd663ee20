/*
 * Reads a file whole, in binary mode so that line endings arrive as stored, and turns a failed
 * open into a LoadError.
 */
#include "platform/data/assets.hpp"

#include "platform/data/load_error.hpp"

#include <fstream>
#include <sstream>

namespace platform {

std::string Assets::ReadText(const std::string& relative) const {
    std::ifstream in(Resolve(relative), std::ios::binary);
    if (!in) throw LoadError(relative, "", "cannot open " + Resolve(relative).string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace platform

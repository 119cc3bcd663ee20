/*
 * Turns a requested path into a file below the root and returns its whole content with the headers
 * to send. A path that is refused and a file that cannot be read give the same empty result.
 */
#include "play_files.hpp"

#include <fstream>
#include <iterator>
#include <map>

namespace server {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::error_code ec;
    // The error code overload reports a missing file as false instead of throwing; directories are
    // turned away here too.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

PlayFiles::PlayFiles(fs::path root) : root(std::move(root)) {}

std::string PlayFiles::TypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"},      {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},              {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"}, {".png", "image/png"},
        {".json", "application/json"},
    };
    const auto type = kTypes.find(file.extension().string());
    return type == kTypes.end() ? "application/octet-stream" : type->second;
}

std::optional<PlayFiles::Reply> PlayFiles::Find(std::string_view relative, bool acceptsGzip) const {
    std::string name(relative);
    if (name.empty() || name.back() == '/') name += "index.html";
    // Normalising first folds inner dots, so a path that climbs out begins with "..": "a/../../b"
    // becomes "../b", while "a/../b" is just "b".
    const fs::path asked = fs::path(name).lexically_normal();
    // Only names below the folder: no "..", no absolute path.
    if (asked.is_absolute() || asked.empty() || *asked.begin() == "..") return std::nullopt;
    const fs::path file = root / asked;
    std::optional<std::string> body;
    Reply reply;
    if (acceptsGzip && (body = ReadWhole(file.string() + ".gz"))) reply.encoding = "gzip";
    // Falls back to the plain file when gzip is not accepted or has no copy, leaving encoding
    // empty.
    if (!body && !(body = ReadWhole(file))) return std::nullopt;
    reply.body = std::move(*body);
    // Taken from the name without ".gz", so a compressed .wasm keeps its own type.
    reply.type = TypeOf(file);
    const std::string base = file.filename().string();
    reply.cacheControl = base == "index.html" || base == "service-worker.js" ? "no-cache" : "public, max-age=3600";
    return reply;
}

}  // namespace server

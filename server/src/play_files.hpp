#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The browser build's folder (scripts/web's build/web/), served at /play/: each file with the type
// the browser insists on (application/wasm for the program), its gzip copy when the browser takes
// one and web/assemble wrote it, and caching that asks again for the page and its service worker
// (so that a new build is seen at once) but keeps the rest for an hour.
class PlayFiles {
public:
    struct Reply {
        std::string body;
        std::string type;
        std::string encoding;  // "gzip" or empty
        std::string cacheControl;
    };

    explicit PlayFiles(std::filesystem::path root);

    // The file at this path below the folder ("" and a trailing "/" are its index.html); nothing for
    // a path that leaves the folder or names no file.
    std::optional<Reply> Find(std::string_view relative, bool acceptsGzip) const;

    static std::string TypeOf(const std::filesystem::path& file);

private:
    std::filesystem::path root;
};

}  // namespace server

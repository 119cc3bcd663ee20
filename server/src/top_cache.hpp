#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The top rows of each leaderboard as last read, kept for a short while so that most top reads need no
// database. A report whose kept best could enter the rows drops them at once, so that on one server a
// reader never sees the top without a score that server has acknowledged; other servers' copies are at
// most the maximum age behind. A read records a generation before it asks the database and keeps its
// rows only when no report dropped the board meanwhile.
template <class Entry>
class TopCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxBoards = 64;  // ids come from requests: a bound on what they can fill

    TopCache(std::size_t rows, std::chrono::milliseconds maxAge) : rows(rows), maxAge(maxAge) {}

    // The cached rows when fresh; otherwise nothing, and `generation` to hand back to Keep. A board seen
    // for the first time gets its place here, so that a report can drop it even before its first Keep.
    std::optional<std::vector<Entry>> Find(const std::string& board, std::uint64_t& generation) {
        std::lock_guard lock(mutex);
        generation = 0;
        auto it = boards.find(board);
        if (it == boards.end()) {
            if (maxAge.count() <= 0 || boards.size() >= kMaxBoards) return std::nullopt;
            it = boards.emplace(board, Board{}).first;
        }
        generation = it->second.generation;
        if (!it->second.entries || Clock::now() - it->second.readAt > maxAge) return std::nullopt;
        return it->second.entries;
    }

    void Keep(const std::string& board, std::uint64_t generation, const std::vector<Entry>& entries) {
        std::lock_guard lock(mutex);
        const auto it = boards.find(board);
        // Generation 0: not cached. Another generation: a report came in while the rows were read.
        if (generation == 0 || it == boards.end() || it->second.generation != generation) return;
        it->second.entries = entries;
        it->second.readAt = Clock::now();
    }

    // After a report kept `best` on the board: drops the rows when it could stand among them.
    void Reported(const std::string& board, std::int64_t best) {
        std::lock_guard lock(mutex);
        const auto it = boards.find(board);
        if (it == boards.end()) return;
        const std::optional<std::vector<Entry>>& entries = it->second.entries;
        if (entries && entries->size() >= rows && best < entries->back().score) return;
        it->second.entries.reset();
        ++it->second.generation;
    }

private:
    struct Board {
        std::optional<std::vector<Entry>> entries;
        Clock::time_point readAt;
        std::uint64_t generation = 1;
    };

    const std::size_t rows;
    const std::chrono::milliseconds maxAge;
    std::mutex mutex;
    std::map<std::string, Board> boards;
};

}  // namespace server

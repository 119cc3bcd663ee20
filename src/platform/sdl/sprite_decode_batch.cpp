/*
 * Decodes copies of the SVG jobs, on a background thread where the platform has them, and hands
 * each result out at most once. Jobs, results and taken flags share one index, and results may be
 * read only after Finish has joined the thread.
 */
#include "platform/sdl/sprite_decode_batch.hpp"

namespace platform {

SpriteDecodeBatch::SpriteDecodeBatch(std::span<const SpriteDecoder::Job> asked, unsigned threads) {
    for (const SpriteDecoder::Job& job : asked) {
        if (job.sprite->format() != Sprite::Format::Svg) continue;
        copies.push_back(*job.sprite);
        jobs.push_back({&copies.back(), job.longestPixels, job.coverage});
    }
    taken.assign(jobs.size(), false);
    if (jobs.empty()) return;
#if defined(__EMSCRIPTEN__)
    // A page has no other threads: the pictures are decoded here and now.
    results = SpriteDecoder::DecodeAll(jobs, threads);
#else
    // The thread reads jobs, so they must stay unchanged from here on; the thread count is
    // captured by value because the constructor may return first.
    decoding = std::thread([this, threads] { results = SpriteDecoder::DecodeAll(jobs, threads); });
#endif
}

SpriteDecodeBatch::~SpriteDecodeBatch() { Finish(); }

void SpriteDecodeBatch::Finish() {
    if (decoding.joinable()) decoding.join();
}

std::optional<SpriteDecoder::Result> SpriteDecodeBatch::Take(std::uint64_t spriteId, int longestPixels) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (taken[i] || jobs[i].sprite->Id() != spriteId || jobs[i].longestPixels != longestPixels) continue;
        // Joined only on a match: a miss reads just the jobs and flags, and returns without
        // waiting.
        Finish();
        taken[i] = true;
        return std::move(results[i]);
    }
    return std::nullopt;
}

std::size_t SpriteDecodeBatch::Pending() const {
    std::size_t pending = 0;
    for (bool t : taken) pending += t ? 0 : 1;
    return pending;
}

}  // namespace platform

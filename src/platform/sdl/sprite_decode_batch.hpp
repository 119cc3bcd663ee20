#pragma once

#include "platform/render/sprite.hpp"
#include "platform/sdl/sprite_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace platform {

// SVG pictures decoded on worker threads while the thread that started them goes on with other work,
// such as making the renderer. It decodes copies of the sprites, so the sprites asked for may go
// meanwhile. PNG jobs are left out: they are decoded on the main thread only (see SpriteDecoder).
//   SpriteDecodeBatch batch(jobs, std::thread::hardware_concurrency());
//   ... other work ...
//   if (auto picture = batch.Take(sprite.Id(), 512)) ...
class SpriteDecodeBatch {
public:
    SpriteDecodeBatch(std::span<const SpriteDecoder::Job> jobs, unsigned threads);
    // Waits for the workers.
    ~SpriteDecodeBatch();
    SpriteDecodeBatch(const SpriteDecodeBatch&) = delete;
    SpriteDecodeBatch& operator=(const SpriteDecodeBatch&) = delete;

    // The picture of that sprite at that raster size, once the whole batch is decoded; nothing when the
    // batch has no such job or it was taken already.
    std::optional<SpriteDecoder::Result> Take(std::uint64_t spriteId, int longestPixels);
    // Jobs whose pictures are not taken yet.
    std::size_t Pending() const;

private:
    void Finish();

    std::deque<Sprite> copies;  // a deque keeps them in place as it grows
    std::vector<SpriteDecoder::Job> jobs;
    std::vector<SpriteDecoder::Result> results;
    std::vector<bool> taken;
    std::thread decoding;
};

}  // namespace platform

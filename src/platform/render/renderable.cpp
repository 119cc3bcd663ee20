/*
 * Numbers renderables from one atomic counter, so each construction takes a distinct index.
 */
#include "platform/render/renderable.hpp"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> nextCreationIndex{0};
}

Renderable::Renderable() : creationIndex(nextCreationIndex++) {}

}  // namespace platform

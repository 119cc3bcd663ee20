// libFuzzer entry for the saved record's decoder: any bytes, no crash, no read outside them, and bytes it
// accepts encode back to a record that decodes to the same values.
#include "persistence/record_codec.hpp"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::RecordCodec::Decoded decoded = game::RecordCodec::Decode(std::span<const std::uint8_t>(data, size));
    if (decoded.record.has_value() == !decoded.error.empty()) std::abort();  // exactly one of a record and a reason
    if (decoded.record) {
        const auto again = game::RecordCodec::Decode(game::RecordCodec::Encode(*decoded.record));
        if (!again.record || !(*again.record == *decoded.record)) std::abort();
    }
    return 0;
}

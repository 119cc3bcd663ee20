#pragma once

#include "persistence/cloud_variables.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The byte form of the saved record: a binary object stream holding one "CloudVariables" object with
// two 32-bit members, followed by zero fill up to the encoder's buffer size (256 bytes, doubled while
// the stream would not fit). The decoder reads what the encoder writes, matching members by name, and
// refuses anything else with a reason; it never reads outside the bytes it is given. Both are stateless.
class RecordCodec {
public:
    static constexpr std::string_view kLibraryName = "Swerve, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kClassName = "CloudVariables";
    static constexpr std::string_view kHighscoreMember = "Highscore";
    static constexpr std::string_view kExtraLifeMember = "extraLife";
    static constexpr std::size_t kInitialBufferSize = 256;

    struct Decoded {
        std::optional<CloudVariables> record;  // set when the bytes are a record
        std::string error;                     // otherwise why they are not
    };

    static std::vector<std::uint8_t> Encode(const CloudVariables& record);
    static Decoded Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace game

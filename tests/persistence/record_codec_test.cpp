/*
 * Pins the byte layout of the saved record and the way the codec refuses anything else. The
 * streams are put together by hand in a fixed order: header, library, class info, member types,
 * values, end. The encoding test compares the codec's output with such a stream, and the decoding
 * tests feed it whole, padded, reordered, damaged or cut ones. A decode yields a record or an
 * error text, and the refusal tests check the text too, so that bytes are refused for the right
 * reason.
 */
#include "persistence/record_codec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace record_codec_test {
namespace {

using game::CloudVariables;
using game::RecordCodec;
using Bytes = std::vector<std::uint8_t>;

// Byte strings spelled out field by field from the stream layout, independent of the encoder.
Bytes operator+(Bytes a, const Bytes& b) {
    // The left operand is a copy, so joining the shared constants never alters them.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

const Bytes kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// 0x3D is 61, the length of the name that follows. A changed name needs a new length here, and the
// 145 bytes expected below change with it.
const Bytes kLibrary = Bytes{0x0C, 0x02, 0x00, 0x00, 0x00, 0x3D} +
                       Ascii("Swerve, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
// 0x0E is 14, the length of the class name; the member count of 2 is stored low byte first, and
// each 0x09 is the length of a nine-letter member name. The block is 44 bytes long.
const Bytes kClassInfo = Bytes{0x05, 0x01, 0x00, 0x00, 0x00, 0x0E} + Ascii("CloudVariables") + Bytes{0x02, 0x00, 0x00, 0x00} +
                         Bytes{0x09} + Ascii("Highscore") + Bytes{0x09} + Ascii("extraLife");
// Two bytes mark both members as primitive, two bytes of 0x08 give their type as a 32-bit integer,
// and the last four repeat the library number 2 from the library record, which has to match.
const Bytes kMemberTypes = {0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00};
const Bytes kEnd = {0x0B};

Bytes Stream(const Bytes& values) { return kHeader + kLibrary + kClassInfo + kMemberTypes + values + kEnd; }
Bytes ZeroFilled(Bytes stream, std::size_t size = 256) {
    // A size below the stream's length would cut it; the sizes used here are all larger.
    stream.resize(size, 0);
    return stream;
}

TEST(RecordCodec, EncodesTheStreamFollowedByZeroFillTo256Bytes) {
    struct Case {
        CloudVariables record;
        Bytes values;
    };
    // Values are stored low byte first in two's complement: 1234 is 0x04D2 and becomes D2 04 00
    // 00, and -2 becomes FE FF FF FF. The two limits show that no bit is lost at either end.
    const Case cases[] = {
        {{1234, 1}, {0xD2, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {{0, 0}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
         {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F}},
        {{-1, -2}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record.Highscore) + " " + std::to_string(c.record.extraLife));
        const Bytes expected = ZeroFilled(Stream(c.values));
        // 17 + 67 + 44 + 8 + 8 + 1 = 145, which catches a slip in the constants before the codec
        // is blamed; 111 zero bytes then fill up to 256.
        ASSERT_EQ(Stream(c.values).size(), 145u);
        EXPECT_EQ(RecordCodec::Encode(c.record), expected);
        // The decoder gets the hand-built bytes and not the encoder's output, so matching mistakes
        // in the two cannot cancel out.
        const RecordCodec::Decoded decoded = RecordCodec::Decode(expected);
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, c.record);
    }
}

TEST(RecordCodec, ReadsTheStreamWithoutFillAndIgnoresWhateverFollowsTheEnd) {
    const Bytes values = {0x2A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (const Bytes& bytes : {Stream(values), ZeroFilled(Stream(values), 4096), Stream(values) + Ascii("trailing junk")}) {
        const RecordCodec::Decoded decoded = RecordCodec::Decode(bytes);
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, (CloudVariables{42, 0}));
    }
}

// Members are matched by name: another order, and other fixed-size members among them, still read.
TEST(RecordCodec, MatchesMembersByName) {
    // The values follow the order of the names: 1 for extraLife, eight bytes for coins, whose type
    // is 0x09, then 7 for Highscore. If coins were skipped by the wrong width, Highscore would be
    // read from the wrong bytes.
    const Bytes swapped = kHeader + kLibrary + Bytes{0x05, 0x01, 0x00, 0x00, 0x00, 0x0E} + Ascii("CloudVariables") +
                          Bytes{0x03, 0x00, 0x00, 0x00} + Bytes{0x09} + Ascii("extraLife") + Bytes{0x05} + Ascii("coins") +
                          Bytes{0x09} + Ascii("Highscore") + Bytes{0x00, 0x00, 0x00, 0x08, 0x09, 0x08} +
                          Bytes{0x02, 0x00, 0x00, 0x00} + Bytes{0x01, 0x00, 0x00, 0x00} +
                          Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88} + Bytes{0x07, 0x00, 0x00, 0x00} + kEnd;
    const RecordCodec::Decoded decoded = RecordCodec::Decode(swapped);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(*decoded.record, (CloudVariables{7, 1}));
}

// Overwrites bytes in a copy and keeps the length. The new bytes must fit between the position and
// the end, because std::copy checks no bounds.
Bytes Replace(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(RecordCodec, RefusesBytesThatAreNotSuchARecord) {
    const Bytes good = Stream({0x05, 0, 0, 0, 0x01, 0, 0, 0});
    // The class record starts at 17 + 67 = 84 and the types at 84 + 44 = 128. Within the class
    // record the name starts at 6, the member count at 20, and the name extraLife at 35.
    const std::size_t classAt = kHeader.size() + kLibrary.size();
    const std::size_t typesAt = classAt + kClassInfo.size();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;  // a part of the message
    };
    // Each replaced name is as long as the old one, so the stream stays well formed and only the
    // intended check can refuse it. Counts are signed: FF FF FF 7F is 2147483647, too many to fit,
    // and four FF bytes are -1. String lengths carry 7 bits a byte, low group first: FF FF 03 is
    // 127 + 127 * 128 + 3 * 16384 = 65535, far more than the bytes left.
    const Case cases[] = {
        {"no bytes", {}, "empty"},
        {"all zero", Bytes(256, 0), "unknown stream version 0.0"},
        {"another first record", Replace(good, 0, {0x0C}), "starts with record type 12"},
        {"another stream version", Replace(good, 9, {0x02}), "unknown stream version 2.0"},
        {"another class", Replace(good, classAt + 6, Ascii("CloudVariablez")), "\"CloudVariablez\""},
        {"a member that is not an int32", Replace(good, typesAt + 2, {0x09}), "not a 32-bit integer"},
        {"a member that is not a primitive", Replace(good, typesAt, {0x01}), "not a primitive"},
        {"an unreadable type code", Replace(good, typesAt + 3, {0x12}), "unreadable type code 18"},
        {"an unknown library", Replace(good, typesAt + 4, {0x03}), "unknown library 3"},
        {"not the root object", Replace(good, classAt + 1, {0x02}), "not the stream's root object"},
        {"a member name lost", Replace(good, classAt + 35, Ascii("extraLifd")), "no member \"extraLife\""},
        {"the same member twice", Replace(good, classAt + 35, Ascii("Highscore")), "appears twice"},
        {"no end record", ZeroFilled(kHeader + kLibrary + kClassInfo + kMemberTypes + Bytes(8, 0x01)), "after the record"},
        {"a huge member count", Replace(good, classAt + 20, {0xFF, 0xFF, 0xFF, 0x7F}), "members cannot fit"},
        {"a negative member count", Replace(good, classAt + 20, {0xFF, 0xFF, 0xFF, 0xFF}), "impossible member count"},
        {"a string length over 5 groups", Replace(good, classAt + 5, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "bad string length"},
        {"a string longer than the bytes", Replace(good, kHeader.size() + 5, {0xFF, 0xFF, 0x03}), "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordCodec::Decoded decoded = RecordCodec::Decode(c.bytes);
        EXPECT_FALSE(decoded.record);
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
    // The record twice: the second class record is refused rather than taken for the first.
    Bytes twice = kHeader + kLibrary + kClassInfo + kMemberTypes + Bytes(8, 0) + kClassInfo + kMemberTypes + Bytes(8, 0) + kEnd;
    EXPECT_FALSE(RecordCodec::Decode(twice).record);
}

// Every cut of a real record is refused with the reason that it ends early, never read past its end
// (the sanitizer build checks the reads).
TEST(RecordCodec, RefusesEveryTruncation) {
    const Bytes stream = Stream({0x05, 0, 0, 0, 0x01, 0, 0, 0});
    // Length 0 is left out because an empty input has its own message, "empty"; the full length is
    // left out because it is valid.
    for (std::size_t length = 1; length < stream.size(); ++length) {
        const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
        const RecordCodec::Decoded decoded = RecordCodec::Decode(cut);
        EXPECT_FALSE(decoded.record) << "length " << length;
        EXPECT_NE(decoded.error.find("truncated"), std::string::npos) << "length " << length << ": " << decoded.error;
    }
}

}  // namespace
}  // namespace record_codec_test

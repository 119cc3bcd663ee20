#include "persistence/record_codec.hpp"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// Record types of the stream.
constexpr std::uint8_t kStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;

constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;

// The size of a value of a fixed-size primitive type, or 0 for a type the decoder does not read
// (characters, decimals, texts, nulls, unknown codes).
std::size_t PrimitiveSize(std::uint8_t type) {
    switch (type) {
        case 1: case 2: case 10: return 1;            // Boolean, Byte, SByte
        case 7: case 14: return 2;                    // Int16, UInt16
        case 8: case 11: case 15: return 4;           // Int32, Single, UInt32
        case 6: case 9: case 12: case 13: case 16: return 8;  // Double, Int64, TimeSpan, DateTime, UInt64
        default: return 0;
    }
}

// Appends to a buffer that starts at kInitialBufferSize zero bytes and doubles whenever the next write
// would not fit; the unwritten rest stays zero.
class StreamWriter {
public:
    StreamWriter() : buffer(RecordCodec::kInitialBufferSize, 0) {}

    void Byte(std::uint8_t b) { Put(&b, 1); }
    void Int32(std::int32_t value) {
        const auto u = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                       static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        Put(bytes, 4);
    }
    // The UTF-8 byte count in groups of 7 bits, lowest first, high bit on all but the last; then the bytes.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        Put(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    std::vector<std::uint8_t> Take() && { return std::move(buffer); }

private:
    void Put(const std::uint8_t* bytes, std::size_t count) {
        while (used + count > buffer.size()) buffer.resize(buffer.size() * 2, 0);
        std::copy_n(bytes, count, buffer.begin() + static_cast<std::ptrdiff_t>(used));
        used += count;
    }

    std::vector<std::uint8_t> buffer;
    std::size_t used = 0;
};

struct NotARecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the stream front to back; every read checks the bytes that are left first.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    // `where` names the part being read, for the message when the bytes end inside it.
    std::uint8_t Byte(const char* where) {
        Need(1, where);
        return bytes[at++];
    }
    std::int32_t Int32(const char* where) {
        Need(4, where);
        std::uint32_t u = std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                          std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
        at += 4;
        return static_cast<std::int32_t>(u);
    }
    std::string String(const char* where) {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            const std::uint8_t b = Byte(where);
            if (group == 4 && (b & 0xF8) != 0) throw NotARecord(std::string("bad string length in the ") + where);
            length |= std::uint32_t(b & 0x7F) << (7 * group);
            if (!(b & 0x80)) break;
        }
        Need(length, where);
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        return text;
    }
    void Skip(std::size_t count, const char* where) {
        Need(count, where);
        at += count;
    }
    std::size_t Left() const { return bytes.size() - at; }

private:
    void Need(std::size_t count, const char* where) const {
        if (count > Left()) throw NotARecord(std::string("truncated: the bytes end inside the ") + where);
    }

    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void Expect(bool condition, const std::string& why) {
    if (!condition) throw NotARecord(why);
}

std::int32_t ReadHeader(StreamReader& in) {
    const std::uint8_t type = in.Byte("stream header");
    Expect(type == kStreamHeader, "not an object stream: it starts with record type " + std::to_string(type));
    const std::int32_t rootId = in.Int32("stream header");
    in.Int32("stream header");  // the header id is not used by a single-object stream
    const std::int32_t major = in.Int32("stream header");
    const std::int32_t minor = in.Int32("stream header");
    Expect(major == 1 && minor == 0,
           "unknown stream version " + std::to_string(major) + "." + std::to_string(minor));
    return rootId;
}

struct Member {
    std::string name;
    std::uint8_t primitive = 0;
};

// The class record and its values; the two members are matched by name, other primitive members are
// read past.
CloudVariables ReadRootObject(StreamReader& in, std::int32_t rootId, const std::vector<std::int32_t>& libraries) {
    const char* where = "class record";
    const std::int32_t objectId = in.Int32(where);
    Expect(objectId == rootId, "the object " + std::to_string(objectId) + " is not the stream's root object " +
                                   std::to_string(rootId));
    const std::string className = in.String(where);
    Expect(className == RecordCodec::kClassName, "the root object is a \"" + className + "\", not a \"" +
                                                     std::string(RecordCodec::kClassName) + "\"");
    const std::int32_t count = in.Int32(where);
    Expect(count >= 0, "impossible member count " + std::to_string(count));
    // Each member takes at least a name byte, a type byte and a value byte; a count that cannot fit in
    // the bytes left would otherwise reserve memory for nothing.
    Expect(static_cast<std::size_t>(count) <= in.Left() / 3,
           "truncated: the bytes end inside the class record (" + std::to_string(count) + " members cannot fit)");
    std::vector<Member> members(static_cast<std::size_t>(count));
    for (Member& m : members) m.name = in.String(where);
    for (Member& m : members)
        Expect(in.Byte(where) == kBinaryTypePrimitive, "the member \"" + m.name + "\" is not a primitive value");
    for (Member& m : members) {
        m.primitive = in.Byte(where);
        Expect(PrimitiveSize(m.primitive) != 0,
               "the member \"" + m.name + "\" has the unreadable type code " + std::to_string(m.primitive));
    }
    const std::int32_t libraryId = in.Int32(where);
    Expect(std::find(libraries.begin(), libraries.end(), libraryId) != libraries.end(),
           "the class names the unknown library " + std::to_string(libraryId));

    CloudVariables record;
    bool seenHighscore = false;
    bool seenExtraLife = false;
    for (const Member& m : members) {
        const bool highscore = m.name == RecordCodec::kHighscoreMember;
        const bool extraLife = m.name == RecordCodec::kExtraLifeMember;
        if (!highscore && !extraLife) {
            in.Skip(PrimitiveSize(m.primitive), "member values");
            continue;
        }
        bool& seen = highscore ? seenHighscore : seenExtraLife;
        Expect(!seen, "the member \"" + m.name + "\" appears twice");
        Expect(m.primitive == kPrimitiveInt32, "the member \"" + m.name + "\" is not a 32-bit integer");
        seen = true;
        (highscore ? record.Highscore : record.extraLife) = in.Int32("member values");
    }
    Expect(seenHighscore, "the record has no member \"" + std::string(RecordCodec::kHighscoreMember) + "\"");
    Expect(seenExtraLife, "the record has no member \"" + std::string(RecordCodec::kExtraLifeMember) + "\"");
    return record;
}

}  // namespace

std::vector<std::uint8_t> RecordCodec::Encode(const CloudVariables& record) {
    StreamWriter out;
    out.Byte(kStreamHeader);
    out.Int32(kRootId);
    out.Int32(kHeaderId);
    out.Int32(1);
    out.Int32(0);

    out.Byte(kBinaryLibrary);
    out.Int32(kLibraryId);
    out.String(kLibraryName);

    out.Byte(kClassWithMembersAndTypes);
    out.Int32(kRootId);
    out.String(kClassName);
    out.Int32(2);
    out.String(kHighscoreMember);
    out.String(kExtraLifeMember);
    out.Byte(kBinaryTypePrimitive);
    out.Byte(kBinaryTypePrimitive);
    out.Byte(kPrimitiveInt32);
    out.Byte(kPrimitiveInt32);
    out.Int32(kLibraryId);
    out.Int32(record.Highscore);
    out.Int32(record.extraLife);

    out.Byte(kMessageEnd);
    return std::move(out).Take();
}

// The stream: header, libraries, the root object, end. Anything after the end is ignored.
RecordCodec::Decoded RecordCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {std::nullopt, "empty: there are no bytes"};
    try {
        StreamReader in(bytes);
        const std::int32_t rootId = ReadHeader(in);
        std::vector<std::int32_t> libraries;
        std::optional<CloudVariables> record;
        for (;;) {
            const std::uint8_t type = in.Byte(record ? "stream after the record" : "stream before the record");
            if (type == kMessageEnd) break;
            if (type == kBinaryLibrary && !record) {
                // Bounded by the bytes: each library record takes at least six.
                libraries.push_back(in.Int32("library record"));
                in.String("library record");
            } else if (type == kClassWithMembersAndTypes && !record) {
                record = ReadRootObject(in, rootId, libraries);
            } else {
                throw NotARecord("unexpected record type " + std::to_string(type) +
                                 (record ? " after the record" : " before the record"));
            }
        }
        Expect(record.has_value(), "the stream ends without a record");
        return {record, ""};
    } catch (const NotARecord& e) {
        return {std::nullopt, e.what()};
    }
}

}  // namespace game

// swerve-record: writes and reads the saved record's bytes, for checking them by hand or from scripts.
//   swerve-record encode HIGHSCORE EXTRALIFE FILE   writes the committed byte string
//   swerve-record decode FILE                       prints "Highscore=H extraLife=E"
#include "persistence/record_codec.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Scripts can tell bytes that are not a record (1) from a call that could not be carried out (2),
// which covers wrong arguments as well as files that cannot be opened or written.
constexpr int kExitOk = 0;
constexpr int kExitNotARecord = 1;
constexpr int kExitBadUsage = 2;

int Usage() {
    std::fputs("usage: swerve-record encode HIGHSCORE EXTRALIFE FILE\n"
               "       swerve-record decode FILE\n",
               stderr);
    return kExitBadUsage;
}

bool ParseInt32(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12x" is refused, as are an empty text, a leading "+" and
    // 2147483648, which is out of range.
    return ec == std::errc() && ptr == end;
}

int Encode(std::string_view highscore, std::string_view extraLife, const char* file) {
    game::CloudVariables record;
    // Both numbers are checked before the file is opened, since opening truncates it; a mistyped
    // number leaves an existing file as it was.
    if (!ParseInt32(highscore, record.Highscore) || !ParseInt32(extraLife, record.extraLife)) {
        std::fprintf(stderr, "swerve-record: HIGHSCORE and EXTRALIFE must be 32-bit integers\n");
        return kExitBadUsage;
    }
    const std::vector<std::uint8_t> bytes = game::RecordCodec::Encode(record);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only at this point still shows in the test
    // below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "swerve-record: cannot write %s\n", file);
        return kExitBadUsage;
    }
    return kExitOk;
}

int Decode(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "swerve-record: cannot read %s\n", file);
        return kExitBadUsage;
    }
    // Stream buffer iterators take each byte as it is, without skipping whitespace. The extra
    // parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const game::RecordCodec::Decoded decoded = game::RecordCodec::Decode(bytes);
    if (!decoded.record) {
        // The verdict goes to standard output like a decoded record, while usage and file errors
        // go to standard error.
        std::printf("not a record: %s\n", decoded.error.c_str());
        return kExitNotARecord;
    }
    std::printf("Highscore=%d extraLife=%d\n", decoded.record->Highscore, decoded.record->extraLife);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    // argc counts the program's name, so encode's three operands make 5.
    if (command == "encode" && argc == 5) return Encode(argv[2], argv[3], argv[4]);
    if (command == "decode" && argc == 3) return Decode(argv[2]);
    return Usage();
}

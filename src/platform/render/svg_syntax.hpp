#pragma once

#include <string_view>

namespace platform {

// Whether `text` is a well-formed XML document whose root element is <svg>: valid UTF-8 with no
// control characters that XML forbids, one root element, every element closed in the order opened,
// attribute values quoted, no '<' or stray '&' in text, and nothing after the root but space,
// comments and processing instructions. Only the syntax is checked, not what the elements mean; it is
// enough to tell a picture from a file whose body is garbage behind a valid first tag.
bool IsWellFormedSvg(std::string_view text);

}  // namespace platform

/*
 * Binds each key of a gradient in a file to the struct member that holds it.
 */
#include "platform/ui/text_style.hpp"

namespace platform {

void TextGradient::Describe(StructFields<TextGradient>& s) {
    s.Name("TextGradient")
        .Field("enabled", &TextGradient::enabled)
        .Field("top", &TextGradient::top)
        .Field("bottom", &TextGradient::bottom);
}

}  // namespace platform

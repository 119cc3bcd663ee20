#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the processor, as
// Mesa's llvmpipe does where there is no graphics hardware: every pixel such a GL draws, and every
// whole-window copy it shows, costs the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

// GL_RENDERER of the OpenGL context current on this thread; empty when there is none.
std::string CurrentGlRenderer();

}  // namespace platform

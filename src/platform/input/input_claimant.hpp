#pragma once

namespace platform {

class Input;

// Who is asked first for the frame's input. Platform overlays (a sign-in sheet, an advertisement)
// lie over the whole interface; a panel of the interface lies over the rest of it and the gameplay.
enum class ClaimLayer { PlatformOverlay, Panel };

// What an overlay takes for the rest of the frame.
struct InputClaim {
    bool pointer = false;  // every touch and the mouse's button
    bool keys = false;     // every key, "Back" included
};

// An overlay that may take the pointer and the keys before the interface and the gameplay read them
// (see Input::AddClaimant). While it holds them, nothing below it sees them: no widget is pressed and
// no component reads a touch or a key.
class InputClaimant {
public:
    virtual ~InputClaimant() = default;
    // Asked once per frame in the Input phase, after the frame's pointers and keys have settled. It
    // reads `input` as everyone else does, so what an overlay above it claimed is already hidden, acts
    // on what it sees and answers what it takes.
    virtual InputClaim ClaimInput(const Input& input) = 0;
};

}  // namespace platform

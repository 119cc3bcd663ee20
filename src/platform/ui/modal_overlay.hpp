#pragma once

#include "platform/core/color.hpp"
#include "platform/core/ref.hpp"

#include <string>

namespace platform {

class GameObject;
class OverlayButton;
class Panel;
class World;

// A screen of the platform's own over the game (an advertisement, a game-services sheet or list): an
// interface tree of its own, built by code, whose canvas is drawn above every canvas of the game and
// survives scene loads.
//
// It is modal. Its root is one full-screen panel that dims everything under it and claims input, so
// that while it is shown only its own buttons take presses, nothing of the game sees a pointer or a
// key, and "Back" presses the one button given to BackPresses (none given: Back does nothing). What it
// shows goes under the root, and a box on it should be opaque: the game's buttons must not show
// through a question. One screen at a time: opening another replaces the one shown.
class ModalOverlay {
public:
    struct Look {
        std::string rootName;  // the root object's name, the first part of the screen's object paths
        int sortingOrder = 0;  // above the game's canvases
        Color backdrop;        // the dimmed screen over the game
    };

    // The canvas laid out for 1080x1920, matching the width, as the platform's screens are drawn.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    ModalOverlay(World& world, Look look) : world(world), look(std::move(look)) {}
    // The world may be going away with its objects; nothing is destroyed here.
    ~ModalOverlay() = default;
    ModalOverlay(const ModalOverlay&) = delete;
    ModalOverlay& operator=(const ModalOverlay&) = delete;

    // A fresh screen in place of the one shown: returns its root, the full-screen modal panel, under
    // which the content goes.
    GameObject& Open();
    // "Back" presses `button`, a button of the screen now shown.
    void BackPresses(OverlayButton& button);
    void Close();
    bool IsShown() const { return static_cast<bool>(root); }

private:
    World& world;
    Look look;
    Ref<GameObject> root;
    Ref<Panel> panel;
};

}  // namespace platform

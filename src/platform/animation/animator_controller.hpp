#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationClip;
class Assets;

// A state machine of clips. A controller file (assets/anim/*.json):
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "anim/fader_in.json"},
//               {"name": "FadeOut", "clip": {"tracks": [...], "events": [...]}, "loop": false, "speed": 1}],
//    "transitions": [{"from": "*", "to": "FadeOut", "trigger": "fadeOut"},
//                    {"from": "Shake", "to": "Idle", "atEnd": true}]}
// A state's clip is a clip file, a clip written inline, or null (a state that animates nothing).
// "defaultState" defaults to the first state. A transition starts at a state or, with "*", at any
// state, and is taken when its trigger is set (the trigger is then used up) or, with "atEnd", when
// the state's clip has played through once. A trigger transition into the state that is already
// playing is taken only with "toSelf": true (the state then starts over); otherwise its trigger waits.
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null
        bool loop = false;
        float speed = 1;
    };
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::string trigger;  // empty for an end-of-clip transition
        bool atEnd = false;
        bool toSelf = false;
    };
    static constexpr int kAnyState = -1;

    static std::shared_ptr<AnimatorController> LoadAsset(Assets& assets, const std::string& relativePath);

    const std::string& AssetPath() const { return path; }
    // The index of the state of that name, or -1.
    int FindState(std::string_view name) const;

    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state transitions are looked at before the others
    int defaultState = 0;

private:
    std::string path;
};

}  // namespace platform

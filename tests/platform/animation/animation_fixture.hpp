/*
 * Gives animation tests a small world whose assets come from a temporary folder. A test writes
 * JSON with Controller, puts the result on an object with Animated, steps time with Frames, and
 * then reads the object or the journal of handler calls. The first frame after an animator is
 * added plays its clip at time 0, so n frames reach (n - 1) * dt.
 */
#pragma once

#include "platform/animation/animator.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/animation/register_animation.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/registry.hpp"
#include "support/temp_folder.hpp"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace platform::testing {

// Notes every handler an animation event calls, with the animator's state time when it came.
class EventJournal : public Component {
public:
    // One entry per call, in the order of the calls; Count and Say add a space and their argument,
    // as in "Count 2".
    std::vector<std::string> lines;

    void Note(const std::string& what) { lines.push_back(what); }
    void OnFading() { Note("OnFading"); }
    void Set3() { Note("Set3"); }
    void Set2() { Note("Set2"); }
    void Set1() { Note("Set1"); }
    void SetGo() { Note("SetGo"); }
    void Unfreeze() { Note("Unfreeze"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Say(std::string s) { Note("Say " + s); }

    // Matches whole entries: Seen("Count") finds nothing when the entry is "Count 5".
    int Seen(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    // The strings here are the names that a clip's "handler" key must use.
    static void Describe(TypeBuilder<EventJournal>& t) {
        t.Handler("OnFading", &EventJournal::OnFading)
            .Handler("Set3", &EventJournal::Set3)
            .Handler("Set2", &EventJournal::Set2)
            .Handler("Set1", &EventJournal::Set1)
            .Handler("SetGo", &EventJournal::SetGo)
            .Handler("Unfreeze", &EventJournal::Unfreeze)
            .Handler("Count", &EventJournal::Count)
            .Handler("Say", &EventJournal::Say);
    }
};

// A world with its own assets folder, into which each test writes the controllers and clips it plays.
class AnimationFixture {
public:
    // Types are registered before anything is loaded, so files that name them can be resolved.
    AnimationFixture() {
        RegisterAnimation(registry);
        registry.Add<EventJournal>("EventJournal");
        world.types = &registry;
        assets = &world.AddService<Assets>(world, folder.Path(), &registry);
    }

    // Makes missing parent folders and replaces an existing file. The stream is a temporary, so
    // the file is closed and complete when this returns.
    void WriteAsset(const std::string& relative, const std::string& text) {
        auto file = folder.File(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A LoadError from the load passes through to the caller.
    std::shared_ptr<AnimatorController> Controller(const std::string& relative, const std::string& text) {
        WriteAsset(relative, text);
        return assets->Load<AnimatorController>(relative);
    }
    // An object with an event journal and an animator playing `controller`.
    Animator& Animated(GameObject& object, std::shared_ptr<AnimatorController> controller) {
        // Points at the latest object's journal: after a second call the first one is no longer
        // reachable from here.
        journal = &object.AddComponent<EventJournal>();
        Animator& a = object.AddComponent<Animator>();
        a.controller = std::move(controller);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    // Read anew at each frame, so a test may change it between calls.
    float dt = 0.1f;
    // Members are destroyed in reverse order, so the world goes before the registry it points to
    // and the folder its assets use.
    testsupport::TempFolder folder{"swerve-anim"};
    Registry registry;
    World world;
    Assets* assets = nullptr;
    EventJournal* journal = nullptr;
};

}  // namespace platform::testing

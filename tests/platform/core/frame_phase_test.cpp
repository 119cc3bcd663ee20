// Frame hooks run in the order of their phases, whatever the order in which they joined the world.
#include "platform/core/frame_hook.hpp"
#include "platform/core/world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace frame_phase_test {
namespace {

// Exactly one physics step a frame.
constexpr float kDt = 0.02f;

// Writes its name and the step of the frame it was called in.
class NamedHook : public FrameHook {
public:
    // The journal is held by reference and shared by the hooks of a test, so it must outlive them;
    // the order of its entries is the order of the calls.
    NamedHook(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    void Input(World&) override { Note("input"); }
    void FixedStep(World&, float) override { Note("fixed"); }
    void Animate(World&, float) override { Note("animate"); }
    void Render(World&) override { Note("render"); }
    void EndOfFrame(World&) override { Note("end"); }

    const std::string name;

private:
    // An entry reads step first, then name, such as "input sound"; Frame below builds its expected
    // entries in the same form.
    void Note(const char* step) { journal.push_back(std::string(step) + " " + name); }
    std::vector<std::string>& journal;
};

struct Joining {
    const char* name;
    FramePhase phase;
};

// Every step, with the hooks in the order given.
std::vector<std::string> Frame(const std::vector<std::string>& order) {
    // The step is the outer loop, since each step goes through the hooks before the next step
    // begins: for the order a, b the list starts "input a", "input b", "fixed a", "fixed b".
    std::vector<std::string> expected;
    for (const char* step : {"input", "fixed", "animate", "render", "end"})
        for (const std::string& name : order) expected.push_back(std::string(step) + " " + name);
    return expected;
}

TEST(FramePhase, HooksRunInTheOrderOfTheirPhasesWhateverTheOrderTheyJoinedIn) {
    // The same hooks joining in three orders; within a phase the one that joined first comes first.
    const std::vector<std::vector<Joining>> joinings = {
        {{"sound", FramePhase::Sound}, {"render", FramePhase::Render}, {"animation", FramePhase::Animation},
         {"physics", FramePhase::Physics}, {"interface", FramePhase::Interface}, {"services", FramePhase::Services},
         {"input", FramePhase::Input}, {"script", FramePhase::Script}, {"host", FramePhase::HostEvents}},
        {{"services", FramePhase::Services}, {"ads", FramePhase::Services}, {"input", FramePhase::Input},
         {"interface", FramePhase::Interface}, {"host", FramePhase::HostEvents}, {"sound", FramePhase::Sound},
         {"script", FramePhase::Script}, {"physics", FramePhase::Physics}},
        {{"render", FramePhase::Render}, {"ads", FramePhase::Services}, {"host", FramePhase::HostEvents},
         {"services", FramePhase::Services}, {"script", FramePhase::Script}, {"bot", FramePhase::Script}},
    };
    // Row i belongs to joinings[i]. In the second row services joined before ads and so comes
    // first; in the third ads joined earlier and the two change places.
    const std::vector<std::vector<std::string>> orders = {
        {"host", "script", "input", "services", "interface", "physics", "animation", "render", "sound"},
        {"host", "script", "input", "services", "ads", "interface", "physics", "sound"},
        {"host", "script", "bot", "ads", "services", "render"},
    };
    for (std::size_t i = 0; i < joinings.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> journal;
        // Hooks are held by pointer so that their addresses stay the same while the vector grows,
        // as AddHook is given a reference. The world is declared after them and is therefore
        // destroyed before them.
        std::vector<std::unique_ptr<NamedHook>> hooks;
        World world;
        for (const Joining& j : joinings[i]) {
            hooks.push_back(std::make_unique<NamedHook>(j.name, journal));
            world.AddHook(*hooks.back(), j.phase);
        }
        // A single frame is enough, as it runs the five steps once; a frame with two physics steps
        // would write the "fixed" entries twice and break the comparison.
        world.Frame(kDt);
        EXPECT_EQ(journal, Frame(orders[i]));
        for (auto& hook : hooks) world.RemoveHook(*hook);
    }
}

TEST(FramePhase, ARemovedHookLeavesTheOthersInOrderAndOneAddedAgainGoesToTheEndOfItsPhase) {
    std::vector<std::string> journal;
    NamedHook first("first", journal), second("second", journal), input("input", journal);
    World world;
    world.AddHook(first, FramePhase::Services);
    world.AddHook(input, FramePhase::Input);
    world.AddHook(second, FramePhase::Services);
    world.RemoveHook(first);
    // Coming back counts as joining anew: first now stands behind second, although it was ahead of
    // it before. The input hook keeps its place, since its phase comes before Services whatever
    // happens there.
    world.AddHook(first, FramePhase::Services);
    world.Frame(kDt);
    EXPECT_EQ(journal, Frame({"input", "second", "first"}));
    world.RemoveHook(first);
    world.RemoveHook(second);
    world.RemoveHook(input);
}

// A hook that adds another in its Input step (a service made by a handler) and removes a third.
class ChangingHook : public FrameHook {
public:
    ChangingHook(World& world, FrameHook& added, FrameHook& removed) : world(world), added(added), removed(removed) {}
    void Input(World&) override {
        // Makes the change once only; a later frame would otherwise add and remove the same hooks
        // again.
        if (done) return;
        done = true;
        world.AddHook(added, FramePhase::Services);
        world.RemoveHook(removed);
    }

private:
    World& world;
    FrameHook& added;
    FrameHook& removed;
    bool done = false;
};

TEST(FramePhase, AHookAddedDuringAStepJoinsAtTheNextStepAndOneRemovedIsNotCalled) {
    std::vector<std::string> journal;
    NamedHook added("added", journal), removed("removed", journal), last("last", journal);
    World world;
    ChangingHook changing(world, added, removed);
    // HostEvents comes first, so the change happens before the other hooks have had their Input
    // call: removed is still waiting for its turn, and added lands in a phase that the step has
    // yet to reach.
    world.AddHook(changing, FramePhase::HostEvents);
    world.AddHook(removed, FramePhase::Interface);
    world.AddHook(last, FramePhase::Render);
    world.Frame(kDt);
    // The input step has "last" alone: removed is dropped at once, while added has to wait for the
    // fixed step although Services lies ahead. From then on added comes before last, by phase.
    const std::vector<std::string> expected = {"input last", "fixed added", "fixed last", "animate added", "animate last",
                                               "render added", "render last", "end added", "end last"};
    EXPECT_EQ(journal, expected);
    // The hook called removed is missing here because changing already took it out during the
    // frame.
    world.RemoveHook(changing);
    world.RemoveHook(added);
    world.RemoveHook(last);
}

}  // namespace
}  // namespace frame_phase_test
}  // namespace platform

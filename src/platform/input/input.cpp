/*
 * Collects pointer and key events in a queue and turns them once a frame into a state that stays
 * the same until the next Settle(). Feeders enqueue in earlier phases; Input's own hook then
 * settles the frame: it clears last frame's changes, applies the queue, publishes the touches and
 * asks the claimants. A pointer or key changes its life at most once a frame, so a press and a
 * release that arrive together show in two successive frames. What a claimant takes is hidden from
 * the queries, not removed from the state.
 */
#include "platform/input/input.hpp"

#include "platform/core/frame_hook.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_feeder.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform {

namespace {

std::string Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name a key is kept under: case does not matter.
std::string KeyName(std::string_view name) { return Lower(name); }

// Touches() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<Touch> kNoTouches;

bool Lifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

class InputHook final : public FrameHook {
public:
    // Written platform::Input because inside this class plain Input names the hook's member
    // function.
    explicit InputHook(platform::Input& owner) : owner(owner) {}
    void Input(World&) override { owner.Settle(); }

private:
    platform::Input& owner;
};

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// A feeder in the frame: asked for its events in its own phase, before Input's.
class Input::FeederHook final : public FrameHook {
public:
    FeederHook(InputFeeder& feeder, platform::Input& into) : feeder(feeder), into(into) {}
    void Input(World&) override { feeder.Feed(into); }
    // Public so that RemoveFeeder can find the hook by its feeder's address.
    InputFeeder& feeder;

private:
    platform::Input& into;
};

Input::Input(World& world) : world(world), hook(std::make_unique<InputHook>(*this)) { world.AddHook(*hook, FramePhase::Input); }

// The hooks leave the world before the members that own them are destroyed; otherwise the world
// would be left with references to dead hooks.
Input::~Input() {
    for (auto& feeder : feeders) world.RemoveHook(*feeder);
    world.RemoveHook(*hook);
}

const std::vector<Touch>& Input::Touches() const { return claimed.pointer ? kNoTouches : touches; }

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " +
                                std::to_string(touchCount()) + " touches");
    return Touches()[static_cast<std::size_t>(index)];
}

const Input::Pointer* Input::Primary() const {
    if (claimed.pointer) return nullptr;
    return HeldPrimary();
}

// Ignores the claim, unlike Primary(): Publish() uses it to keep pointerPosition following the
// finger while a claimant has the pointer.
const Input::Pointer* Input::HeldPrimary() const {
    for (const Pointer& p : pointers)
        if (p.primary) return &p;
    return nullptr;
}

// Only button 0 exists here, played by the primary pointer; any other button reads as not pressed.
// The answer is true for one frame, as the next Publish() replaces Began with Moved or Stationary.
bool Input::GetMouseButtonDown(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && p->touch.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && !Lifted(p->touch.phase);
}

bool Input::GetMouseButtonUp(int button) const {
    const Pointer* p = button == 0 ? Primary() : nullptr;
    return p && Lifted(p->touch.phase);
}

// Null covers a claimed keyboard as well as a key that is neither held nor released in this frame,
// so the three key queries answer false for both.
const Input::Key* Input::FindKey(std::string_view name) const {
    if (claimed.keys) return nullptr;
    const std::string lower = KeyName(name);
    for (const Key& k : keys)
        if (k.name == lower) return &k;
    return nullptr;
}

bool Input::GetKey(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) const {
    const Key* k = FindKey(name);
    return k && k->up;
}

// Nothing enqueued is visible before the next Settle(). Key names are lowered on the way in, which
// KeyState() and the comparison of waiting keys rely on.
void Input::Enqueue(Event event) { queue.push_back(std::move(event)); }
void Input::PointerDown(int id, Vec2 position) { Enqueue({EventKind::Down, id, position, {}}); }
void Input::PointerMove(int id, Vec2 position) { Enqueue({EventKind::Move, id, position, {}}); }
void Input::PointerUp(int id, Vec2 position) { Enqueue({EventKind::Up, id, position, {}}); }
void Input::PointerCancel(int id) { Enqueue({EventKind::Cancel, id, {}, {}}); }
void Input::Hover(Vec2 position) { Enqueue({EventKind::Hover, 0, position, {}}); }
void Input::KeyDown(std::string name) { Enqueue({EventKind::KeyDown, 0, {}, KeyName(name)}); }
void Input::KeyUp(std::string name) { Enqueue({EventKind::KeyUp, 0, {}, KeyName(name)}); }
void Input::CancelAll() { Enqueue({EventKind::CancelAll, 0, {}, {}}); }

void Input::AddFeeder(InputFeeder& feeder, FramePhase phase) {
    if (phase != FramePhase::HostEvents && phase != FramePhase::Script)
        throw std::logic_error("an input feeder joins the frame with the host's events or with the scripts");
    // Adding a feeder again moves it to the new phase instead of having it asked twice a frame.
    RemoveFeeder(feeder);
    feeders.push_back(std::make_unique<FeederHook>(feeder, *this));
    world.AddHook(*feeders.back(), phase);
}

void Input::RemoveFeeder(InputFeeder& feeder) {
    std::erase_if(feeders, [&](const std::unique_ptr<FeederHook>& hooked) {
        if (&hooked->feeder != &feeder) return false;
        // Has to happen inside the predicate: once it returns true, erase_if destroys the hook.
        world.RemoveHook(*hooked);
        return true;
    });
}

void Input::AddClaimant(InputClaimant& claimant, ClaimLayer layer) {
    RemoveClaimant(claimant);
    // Before the first of its layer or of any later layer: the newest of a layer is asked first.
    auto at = std::ranges::find_if(claimants, [&](const Claimant& c) { return c.layer >= layer; });
    claimants.insert(at, {&claimant, layer});
}

void Input::RemoveClaimant(InputClaimant& claimant) {
    std::erase_if(claimants, [&](const Claimant& c) { return c.claimant == &claimant; });
}

// The order matters. The old claim is dropped first so that claimants see the new input;
// BeginFrame() clears the change marks that ApplyQueue() sets and Publish() reads; the claimants
// come last because they look at the published touches.
void Input::Settle() {
    claimed = {};
    BeginFrame();
    ApplyQueue();
    Publish();
    AskClaimants();
}

void Input::AskClaimants() {
    // A claimant may add or remove claimants (an overlay opening another); this frame asks those known now.
    std::vector<Claimant> asking = claimants;
    for (const Claimant& c : asking) {
        // One that an earlier claimant removed during this round is skipped without being touched,
        // as it may no longer exist.
        if (std::ranges::none_of(claimants, [&](const Claimant& now) { return now.claimant == c.claimant; })) continue;
        const InputClaim took = c.claimant->ClaimInput(*this);
        // Added up after each answer, so once one claimant takes the pointer, those asked later
        // find no touches.
        claimed.pointer = claimed.pointer || took.pointer;
        claimed.keys = claimed.keys || took.keys;
    }
}

// Drops what was lifted last frame, having been shown for that one frame, and remembers each
// position before the queue moves it, so that Publish() can work out the delta.
void Input::BeginFrame() {
    std::erase_if(pointers, [](const Pointer& p) { return Lifted(p.touch.phase); });
    for (Pointer& p : pointers) {
        p.previous = p.touch.position;
        p.changed = false;
    }
    std::erase_if(keys, [](const Key& k) { return !k.held; });
    for (Key& k : keys) k.down = k.up = k.changed = false;
}

// An event that cannot show in this frame (a second change of life of the same pointer or key) waits
// for the next frame, and so does every later event of that pointer or key, so that order is kept.
void Input::ApplyQueue() {
    std::vector<Event> later;
    std::vector<int> waitingPointers;
    std::vector<std::string> waitingKeys;
    bool waitAll = false;
    auto isKey = [](const Event& e) { return e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp; };
    auto waiting = [&](const Event& e) {
        if (waitAll) return true;
        if (isKey(e)) return std::ranges::find(waitingKeys, e.key) != waitingKeys.end();
        // Cancelling everything must not overtake an event that already waits, or a press made
        // before it would survive it.
        if (e.kind == EventKind::CancelAll) return !later.empty();
        if (e.kind == EventKind::Hover) return false;
        return std::ranges::find(waitingPointers, e.id) != waitingPointers.end();
    };
    for (Event& e : queue) {
        if (!waiting(e) && Apply(e)) continue;
        // From here on every event waits, hovers too, since those after the cancellation must not
        // be applied before it.
        if (e.kind == EventKind::CancelAll) waitAll = true;
        // The key or id is noted before the event is moved from. With Down, Up, Move of one finger
        // in the queue, Down applies, Up is refused, and Move waits behind it.
        if (isKey(e))
            waitingKeys.push_back(e.key);
        else
            waitingPointers.push_back(e.id);
        later.push_back(std::move(e));
    }
    queue = std::move(later);
}

bool Input::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::Hover: pointerPosition = event.position; return true;
        case EventKind::KeyDown:
        case EventKind::KeyUp: return ApplyKey(event);
        case EventKind::CancelAll: {
            // A finger that began in this frame must show its Began before it can show Canceled,
            // so the cancellation waits a frame.
            bool busy = std::ranges::any_of(pointers, [](const Pointer& p) { return p.changed; }) ||
                        std::ranges::any_of(keys, [](const Key& k) { return k.changed; });
            if (busy) return false;
            ApplyCancelAll();
            return true;
        }
        default: return ApplyPointer(event);
    }
}

bool Input::ApplyPointer(const Event& event) {
    Pointer* p = FindPointer(event.id);
    // The lift stays visible for this frame; a new Down with the same id waits until BeginFrame()
    // has removed the old pointer.
    if (p && Lifted(p->touch.phase)) return event.kind == EventKind::Move;  // only a move may be dropped
    switch (event.kind) {
        case EventKind::Down: {
            if (p) {  // already held: the system lost its lift; take it as a move
                p->touch.position = event.position;
                return true;
            }
            // A finger that lands while none is held becomes the primary one. If it lifts while a
            // second stays down, the second is not promoted.
            bool anyHeld = std::ranges::any_of(pointers, [](const Pointer& q) { return !Lifted(q.touch.phase); });
            Pointer added;
            added.touch = {event.id, event.position, {}, TouchPhase::Began};
            added.previous = event.position;
            added.primary = !anyHeld;
            added.changed = true;
            pointers.push_back(added);
            return true;
        }
        case EventKind::Move:
            if (p) p->touch.position = event.position;
            return true;
        case EventKind::Up:
        case EventKind::Cancel:
            if (!p) return true;
            if (p->changed) return false;
            if (event.kind == EventKind::Up) p->touch.position = event.position;
            p->touch.phase = event.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            p->changed = true;
            return true;
        default: return true;
    }
}

bool Input::ApplyKey(const Event& event) {
    // May create an entry for a key not seen before. If the event is a stray release, the entry
    // stays unheld and BeginFrame() removes it.
    Key& k = KeyState(event.key);
    const bool goingDown = event.kind == EventKind::KeyDown;
    if (k.held == goingDown) return true;  // auto-repeat, or a release of a key never seen down
    if (k.changed) return false;
    k.held = goingDown;
    (goingDown ? k.down : k.up) = true;
    k.changed = true;
    return true;
}

void Input::ApplyCancelAll() {
    for (Pointer& p : pointers) {
        p.touch.phase = TouchPhase::Canceled;
        p.changed = true;
    }
    for (Key& k : keys) {
        if (!k.held) continue;
        k.held = false;
        k.up = k.changed = true;
    }
}

Input::Pointer* Input::FindPointer(int id) {
    for (Pointer& p : pointers)
        if (p.touch.fingerId == id) return &p;
    return nullptr;
}

// Expects a lowered name. The reference holds only until the next key is added, since the vector
// may then move its elements.
Input::Key& Input::KeyState(std::string_view lowerName) {
    for (Key& k : keys)
        if (k.name == lowerName) return k;
    keys.push_back({std::string(lowerName)});
    return keys.back();
}

void Input::Publish() {
    touches.clear();
    for (Pointer& p : pointers) {
        Touch& t = p.touch;
        // Without a change of life the phase follows from movement alone. Several moves in one
        // frame count as one: from 10 to 14 and back to 10 is Stationary.
        if (!p.changed) t.phase = t.position == p.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        t.deltaPosition = t.phase == TouchPhase::Began ? Vec2{} : t.position - p.previous;
        touches.push_back(t);
    }
    if (const Pointer* p = HeldPrimary()) pointerPosition = p->touch.position;
}

}  // namespace platform

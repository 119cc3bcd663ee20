#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"
#include "platform/input/input_claimant.hpp"
#include "platform/input/touch.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The one key that a phone's back button and the keyboard's Escape both arrive as: the event source
// (the SDL layer) names them so, and nothing above it knows of Escape.
inline constexpr const char* kBackKey = "Back";

class InputFeeder;
class World;

// This frame's pointers and keys, the same for every step of the frame.
//
// Feeding: event sources call PointerDown/Move/Up/Cancel, Hover, KeyDown/KeyUp at any time; the calls
// are queued and take effect at the next Input phase, in the order they were made. Feeders added with
// AddFeeder are asked for their events in their own phase of the frame (the host's events, then
// scripts and automatic players), which comes before Input's. One frame shows at most one change
// of life per pointer and per key: a pointer that goes down and up within a frame is Began in that
// frame and Ended in the next, and a key pressed and released within a frame is down for one frame.
// That way a tap shorter than a frame is never lost and a press is always seen as down, then up.
//
// The mouse and touches are one stream: the mouse's button is a pointer like a finger. The primary
// pointer is the one that went down while no other was held; it stays primary until it lifts, and the
// "mouse button 0" queries follow it. Key names are compared without regard to case ("Up", "Space",
// "F11", "Return"). A phone's back button and the keyboard's Escape arrive as one key, "Back"
// (kBackKey), named so by the event source; Input takes every name as it is given.
//
// Claims: after the frame's input has settled, the claimants (overlays) are asked in order, platform
// overlays first, then panels; within a layer the one added last is asked first, as it lies on top.
// What one claims reads as absent for the rest of the frame, to the claimants below it, the interface
// and the gameplay alike: no touches, no mouse button, no keys.
//
// The service joins the frame as a hook of the Input phase when it is created, so create it before the
// interface's hook, which reads the presses of the same phase.
class Input : public Service {
public:
    explicit Input(World& world);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Reading, in the order the pointers went down.
    int touchCount() const { return static_cast<int>(Touches().size()); }
    // Throws std::out_of_range for an index outside [0, touchCount()).
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const;

    // Button 0 is the primary pointer; other buttons are never down.
    bool GetMouseButtonDown(int button) const;  // it went down this frame
    bool GetMouseButton(int button) const;      // it is held (not in the frame it lifts)
    bool GetMouseButtonUp(int button) const;    // it lifted or was cancelled this frame
    // The primary pointer's position while there is one, else the last position a pointer or the
    // hovering mouse had.
    Vec2 mousePosition() const { return pointerPosition; }

    bool GetKey(std::string_view name) const;      // held
    bool GetKeyDown(std::string_view name) const;  // went down this frame
    bool GetKeyUp(std::string_view name) const;    // went up this frame

    // Feeding.
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    void PointerCancel(int id);
    // The mouse moving with no button held.
    void Hover(Vec2 position);
    void KeyDown(std::string name);
    void KeyUp(std::string name);
    // Drops every held pointer (Canceled this frame) and releases every held key, as when the window
    // loses focus.
    void CancelAll();

    // `phase` is FramePhase::HostEvents or FramePhase::Script: a feeder speaks before Input settles.
    void AddFeeder(InputFeeder& feeder, FramePhase phase);
    void RemoveFeeder(InputFeeder& feeder);

    // Overlays that may take the frame's pointer and keys. A claimant removes itself before it goes.
    void AddClaimant(InputClaimant& claimant, ClaimLayer layer);
    void RemoveClaimant(InputClaimant& claimant);
    // Whether an overlay took them this frame.
    bool PointerClaimed() const { return claimed.pointer; }
    bool KeysClaimed() const { return claimed.keys; }

    // The Input phase: applies the queued events, settles every phase and asks the claimants. The frame
    // hook calls it; tests driving no world frame may call it themselves.
    void Settle();

private:
    enum class EventKind { Down, Move, Up, Cancel, CancelAll, Hover, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id = 0;
        Vec2 position;
        std::string key;
    };
    struct Pointer {
        Touch touch;
        Vec2 previous;
        bool primary = false;
        bool changed = false;  // went down, up or was cancelled this frame
    };
    struct Key {
        std::string name;  // lower case
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;
    };

    void Enqueue(Event event);
    void BeginFrame();
    void ApplyQueue();
    bool Apply(const Event& event);
    bool ApplyPointer(const Event& event);
    bool ApplyKey(const Event& event);
    void ApplyCancelAll();
    Pointer* FindPointer(int id);
    Key& KeyState(std::string_view lowerName);
    const Key* FindKey(std::string_view name) const;
    const Pointer* Primary() const;      // as readers see it: none while the pointer is claimed
    const Pointer* HeldPrimary() const;  // whatever the claims
    void Publish();
    void AskClaimants();

    World& world;
    class FeederHook;
    std::unique_ptr<FrameHook> hook;
    std::vector<std::unique_ptr<FeederHook>> feeders;
    struct Claimant {
        InputClaimant* claimant;
        ClaimLayer layer;
    };
    std::vector<Claimant> claimants;  // in asking order
    InputClaim claimed;
    std::vector<Event> queue;
    std::vector<Pointer> pointers;
    std::vector<Touch> touches;
    std::vector<Key> keys;
    Vec2 pointerPosition;
};

}  // namespace platform

#pragma once

#include "platform/core/world.hpp"
#include "platform/data/handler_binding.hpp"
#include "platform/data/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/register_ui.hpp"
#include "platform/ui/ui_system.hpp"

#include <string>
#include <vector>

namespace platform::testing {

// Writes what each handler received into a journal, so that tests can read calls and their order.
class HandlerJournal : public Component {
public:
    std::vector<std::string> lines;

    void Plain() { lines.push_back("Plain"); }
    void Count(int n) { lines.push_back("Count " + std::to_string(n)); }
    void Say(std::string s) { lines.push_back("Say " + s); }
    void Pick(GameObject* o) { lines.push_back("Pick " + (o ? o->name : std::string("null"))); }
    void Switched(bool on) { lines.push_back(std::string("Switched ") + (on ? "on" : "off")); }

    static void Describe(TypeBuilder<HandlerJournal>& t) {
        t.Handler("Plain", &HandlerJournal::Plain)
            .Handler("Count", &HandlerJournal::Count)
            .Handler("Say", &HandlerJournal::Say)
            .Handler("Pick", &HandlerJournal::Pick)
            .Handler("Switched", &HandlerJournal::Switched);
    }
};

// A world with the interface's types, an Input service whose hook runs before the interface's, a screen of
// a chosen size and a canvas laid out for 1080x1920 matching width.
class UiFixture {
public:
    explicit UiFixture(Vec2 screenSize = {540, 960}) {
        RegisterUi(registry);
        registry.Add<HandlerJournal>("HandlerJournal");
        world.types = &registry;
        Screen& screen = world.GetOrAddService<Screen>();
        screen.width = static_cast<int>(screenSize.x);
        screen.height = static_cast<int>(screenSize.y);
        input = &world.AddService<Input>(world);
        ui = &world.GetOrAddService<UiSystem>();
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        journal = &world.CreateObject("Journal").AddComponent<HandlerJournal>();
    }

    // A child widget with a RectTransform.
    GameObject& Widget(GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                       Vec2 sizeDelta) {
        GameObject& o = world.CreateObject(std::move(name));
        o.transform.SetParent(&parent.transform, false);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = sizeDelta;
        return o;
    }
    // A fixed-size widget centred at a point of the canvas (canvas units from the bottom left).
    GameObject& Box(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
        return Widget(parent, std::move(name), {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    }

    HandlerBinding Bind(std::string handler, HandlerArg arg = {}) {
        const RegisteredType* type = registry.Find(typeid(HandlerJournal));
        HandlerBinding b;
        b.target = journal;
        b.component = type->name;
        b.handler = std::move(handler);
        b.info = type->FindHandler(b.handler);
        b.arg = std::move(arg);
        return b;
    }

    // A press that goes down at one point and comes up at another, a frame each, through the Input service.
    void Press(Vec2 down, Vec2 up) {
        input->PointerDown(1, down);
        world.Frame(kDt);
        input->PointerUp(1, up);
        world.Frame(kDt);
    }
    void Tap(Vec2 at) { Press(at, at); }

    static constexpr float kDt = 1.0f / 60;
    Registry registry;
    World world;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    HandlerJournal* journal = nullptr;
};

}  // namespace platform::testing

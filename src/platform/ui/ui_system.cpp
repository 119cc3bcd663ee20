/*
 * Turns the primary pointer into presses and clicks on widgets, and draws the canvases. When a
 * panel claims input, ClaimInput reads the pointer and keys itself and the later Input hook skips
 * that frame; otherwise the hook reads them. Both go through ReadPointer to the Pointer methods.
 * Hit tests and drawing share LayoutOf and the same tree walk, so a press lands where the widget
 * is drawn. Canvases, covers and the held widget are kept as Ref and tested on use, because their
 * objects may be destroyed between frames.
 */
#include "platform/ui/ui_system.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_draw_context.hpp"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
bool Shown(const GameObject& o) { return o.activeInHierarchy() && !o.IsDestroyed(); }

// Visits in drawing order, so a search that keeps its last match ends with the topmost one. The
// starting widget is not tested for being shown; RootCanvases has done that for the roots.
void VisitTree(const WidgetPlacement& placed, bool withLooks, const std::function<void(const WidgetPlacement&)>& visit) {
    visit(placed);
    for (Transform* child : placed.object->transform.children()) {
        GameObject& o = child->gameObject();
        if (!Shown(o)) continue;
        // The look goes into the child's placement, so its whole subtree is scaled and tinted with
        // it.
        const Selectable* s = withLooks ? o.GetComponent<Selectable>() : nullptr;
        VisitTree(s ? placed.Child(o, s->LookScale(), s->LookTint()) : placed.Child(o), withLooks, visit);
    }
}

// The lowest and the highest corner of the screen rectangle around a placed widget.
std::pair<Vec2, Vec2> ScreenBounds(const WidgetPlacement& placed) {
    const Rect& r = placed.rect;
    // All four corners count, because a turned widget can reach furthest at any of them: a square
    // from (0, 0) to (10, 10) turned 45 degrees about its centre spans about -2.07 to 12.07 on
    // both axes.
    Vec2 low = placed.ScreenPoint(r.min), high = low;
    for (Vec2 corner : {r.max, Vec2{r.min.x, r.max.y}, Vec2{r.max.x, r.min.y}}) {
        const Vec2 p = placed.ScreenPoint(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, high};
}

// An object counts as inside itself, so graphics on the claiming panel's own object can still be
// hit.
bool Inside(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform; t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}
}  // namespace

UiSystem::UiSystem(World& world) : world(world) {
    // Input first, so that its hook, which asks the claimants, runs before this one reads the pointer.
    claimsFrom = &world.GetOrAddService<platform::Input>();
    claimsFrom->AddClaimant(*this, ClaimLayer::Panel);
    world.AddHook(*this, FramePhase::Interface);
    JoinRenderer();
}

UiSystem::~UiSystem() {
    world.RemoveHook(*this);
    // Services go in reverse order of creation, so the Input made for this one is still there.
    if (world.FindService<platform::Input>() == claimsFrom) claimsFrom->RemoveClaimant(*this);
    // During the world's teardown a renderer created before this service is already gone.
    if (renderer && world.FindService<Renderer>() == renderer) renderer->RemoveScreenSource(*this);
}

// Does nothing once joined, so the Input hook can call it each frame until a renderer exists.
void UiSystem::JoinRenderer() {
    if (renderer) return;
    renderer = world.FindService<Renderer>();
    if (renderer) renderer->AddScreenSource(*this);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Each scene load brings new canvases; the destroyed ones' entries go here, or a long session
    // would keep one per load and look through all of them every frame.
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    // A second entry for the same canvas would have it visited and drawn twice.
    for (auto& c : canvases)
        if (c.get() == &canvas) return;
    canvases.emplace_back(&canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (auto& ref : canvases) {
        Canvas* c = ref.get();
        // A nested canvas is reached through its root's tree, so listing it as well would draw it
        // twice.
        if (!c || !c->enabled || !Shown(c->gameObject()) || RootCanvasOf(c->gameObject()) != c) continue;
        roots.push_back(c);
    }
    // Stable, so canvases of equal sortingOrder keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

Vec2 UiSystem::ScreenSize() const {
    const Screen& screen = world.GetOrAddService<Screen>();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

ScreenArea UiSystem::GameArea() const {
    const Vec2 screen = ScreenSize();
    const Camera* camera = Camera::main(world);
    return camera ? camera->Viewport(screen) : ScreenArea{{0, 0}, screen};
}

UiSystem::CanvasLayout UiSystem::LayoutOf(const Canvas& canvas) const {
    const ScreenArea game = GameArea();
    // A whole-screen canvas ignores covers, yet takes its scale from the game area rather than
    // from the screen.
    if (canvas.wholeScreen) return {{{0, 0}, ScreenSize()}, canvas.ScaleFactor(game.size)};
    const ScreenArea area = ClearOfCovers(game, canvas.sortingOrder);
    return {area, canvas.ScaleFactor(area.size)};
}

WidgetPlacement UiSystem::RootOf(Canvas& canvas) const {
    const CanvasLayout layout = LayoutOf(canvas);
    return WidgetPlacement::Root(canvas, layout.area, layout.scale);
}

// Uses the same root layout as CollectDraws, covers included, but applies no pressed look and does
// not test whether the widget is shown.
std::optional<WidgetPlacement> UiSystem::Place(GameObject& widget) const {
    Canvas* canvas = RootCanvasOf(widget);
    if (!canvas) return std::nullopt;
    return PlaceWidgetFrom(RootOf(*canvas), widget);
}

// A widget added twice takes its strip only once, because ClearOfCovers keeps the furthest edge
// instead of adding heights.
void UiSystem::AddCover(GameObject& widget) {
    std::erase_if(covers, [](const Ref<GameObject>& c) { return !c; });
    covers.emplace_back(&widget);
}

// In an area from y 0 to 1000, covers at 0 to 90 and 920 to 1000 leave 90 to 920, a height of 830.
// A cover that touches neither edge takes nothing.
ScreenArea UiSystem::ClearOfCovers(ScreenArea area, int sortingOrder) const {
    float bottom = area.origin.y, top = area.Max().y;
    for (const Ref<GameObject>& ref : covers) {
        GameObject* cover = ref.get();
        if (!cover || !Shown(*cover)) continue;
        Canvas* canvas = RootCanvasOf(*cover);
        // A cover's own canvas, and those over it, are not in its way.
        if (!canvas || !canvas->enabled || canvas->sortingOrder <= sortingOrder) continue;
        // Laying out the cover's canvas comes back into this function through LayoutOf. The
        // recursion ends because only covers on a strictly higher sortingOrder are followed;
        // letting equal orders through would make it endless.
        const auto [low, high] = ScreenBounds(PlaceWidgetFrom(RootOf(*canvas), *cover));
        if (high.x <= area.origin.x || low.x >= area.Max().x || high.y <= low.y) continue;
        // Within a pixel of the edge counts as reaching it.
        if (low.y <= area.origin.y + 1) bottom = std::max(bottom, high.y);
        else if (high.y >= area.Max().y - 1) top = std::min(top, low.y);
    }
    // Strips that leave no height are disregarded, so a canvas does not get a zero or negative
    // size from them.
    if (top <= bottom) return area;
    return {{area.origin.x, bottom}, {area.size.x, top - bottom}};
}

void UiSystem::VisitWidgets(const std::function<void(const WidgetPlacement&)>& visit, bool withLooks) const {
    for (Canvas* canvas : RootCanvases()) VisitTree(RootOf(*canvas), withLooks, visit);
}

Graphic* UiSystem::RaycastTop(Vec2 screen) const {
    Graphic* top = nullptr;
    // Reads the stored `modal` and does not search for a panel, so ClaimInput has to set it before
    // it reads the pointer.
    const Panel* within = modal.get();
    VisitWidgets(
        [&](const WidgetPlacement& placed) {
            if (within && !Inside(*placed.object, within->gameObject())) return;
            // A later match replaces an earlier one. Graphics on one object are taken in the same
            // order as in CollectDraws, so the last one is on top here too.
            for (Graphic* g : placed.object->GetComponents<Graphic>())
                if (g->enabled && g->raycastTarget && placed.ContainsScreenPoint(screen)) top = g;
        },
        false);
    return top;
}

Panel* UiSystem::ModalPanel() const {
    Panel* top = nullptr;
    VisitWidgets(
        [&](const WidgetPlacement& placed) {
            for (Panel* p : placed.object->GetComponents<Panel>())
                if (p->enabled && p->claimsInput) top = p;
        },
        false);
    return top;
}

Panel* UiSystem::BackPanel() const {
    if (Panel* open = ModalPanel()) return open;
    Panel* top = nullptr;
    VisitWidgets(
        [&](const WidgetPlacement& placed) {
            for (Panel* p : placed.object->GetComponents<Panel>())
                if (p->enabled && p->TakesBack()) top = p;
        },
        false);
    return top;
}

Selectable* UiSystem::SelectableAt(Vec2 screen) const {
    Graphic* hit = RaycastTop(screen);
    if (!hit) return nullptr;
    // The hit came from a walk that started at a root canvas, so there is one to find.
    const GameObject& root = RootCanvasOf(hit->gameObject())->gameObject();
    // Climbs from the hit graphic, so a press on a button's label reaches the button. A disabled
    // Selectable is passed over, but one that is merely not interactable is returned and keeps the
    // press from those above it.
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled) return s;
        if (&t->gameObject() == &root) break;
    }
    return nullptr;
}

void UiSystem::PointerDown(Vec2 screen) {
    // Any raycast target captures the pointer, even if no Selectable takes the press.
    lastPressHit = RaycastTop(screen) != nullptr;
    captured = lastPressHit;
    Selectable* s = SelectableAt(screen);
    pressed = s && s->IsInteractable() ? s : nullptr;
    SetPressedLook(pressed.get());
}

// Sliding off the held widget drops its look but not `pressed`, so sliding back shows it again and
// a release there still clicks.
void UiSystem::PointerMove(Vec2 screen) {
    Selectable* held = pressed.get();
    SetPressedLook(held && SelectableAt(screen) == held ? held : nullptr);
}

void UiSystem::PointerUp(Vec2 screen) {
    Selectable* held = pressed.get();
    // The press is cleared before Click, which comes last, so a handler finds no press in progress
    // and nothing here touches the widget after it.
    pressed.reset();
    captured = false;
    SetPressedLook(nullptr);
    // Tested again at release, since the widget may have been hidden, covered or made
    // non-interactable while it was held.
    if (held && held->IsInteractable() && Shown(held->gameObject()) && SelectableAt(screen) == held) held->Click();
}

void UiSystem::PointerCancel() {
    pressed.reset();
    captured = false;
    SetPressedLook(nullptr);
}

InputClaim UiSystem::ClaimInput(const platform::Input& input) {
    Panel* panel = ModalPanel();
    modal = panel;
    // Tells the Input hook that this frame is already read; without it the same press and keys
    // would be handled twice.
    readInClaim = panel != nullptr;
    if (!panel) return {};
    ReadPointer(input);
    if (input.GetKeyDown(kBackKey)) panel->Back();
    // Stops at the first key, so several submit keys going down together submit once.
    for (const char* key : Panel::kSubmitKeys)
        if (input.GetKeyDown(key)) {
            panel->Submit();
            break;
        }
    return {true, true};
}

void UiSystem::Input(World&) {
    JoinRenderer();
    if (readInClaim) {
        readInClaim = false;
        return;
    }
    // No panel claimed this frame, so hit tests cover all root canvases again.
    modal.reset();
    const platform::Input* input = world.FindService<platform::Input>();
    if (!input) return;
    if (input->GetKeyDown(kBackKey))
        if (Panel* panel = BackPanel()) panel->Back();
    ReadPointer(*input);
}

void UiSystem::ReadPointer(const platform::Input& input) {
    if (input.GetMouseButtonDown(0)) {
        // The primary pointer is the one that went down where the pointer position now is.
        for (const Touch& t : input.Touches())
            if (t.phase == TouchPhase::Began && t.position == input.mousePosition()) pressFinger = t.fingerId;
        PointerDown(input.mousePosition());
        // The frame of the press handles nothing else; moves and the release of that finger are
        // read from the next frame on.
        return;
    }
    if (!pressFinger) return;
    const Touch* touch = nullptr;
    for (const Touch& t : input.Touches())
        if (t.fingerId == *pressFinger) touch = &t;
    // A finger that vanished without an Ended phase counts as canceled: the press is dropped
    // without a click and does not stay held.
    if (!touch || touch->phase == TouchPhase::Canceled) {
        pressFinger.reset();
        PointerCancel();
    } else if (touch->phase == TouchPhase::Ended) {
        pressFinger.reset();
        PointerUp(touch->position);
    } else {
        PointerMove(touch->position);
    }
}

void UiSystem::CollectDraws(DrawList& list) {
    const Vec2 screen = ScreenSize();
    for (Canvas* canvas : RootCanvases()) {
        TextRasterizer* text = renderer && !list.picturesOnly ? &renderer->Text() : nullptr;
        const CanvasLayout layout = LayoutOf(*canvas);
        UiDrawContext ctx{list, text, screen, layout.scale, canvas->sortingOrder};
        // Pressed looks are applied here but left out of the hit tests, so a button that shrinks
        // under the pointer keeps its full target and does not flicker at its edge.
        VisitTree(WidgetPlacement::Root(*canvas, layout.area, layout.scale), true, [&](const WidgetPlacement& placed) {
            for (const Graphic* g : placed.object->GetComponents<Graphic>())
                if (g->enabled) g->CollectDraws(ctx, placed);
        });
    }
}

void UiSystem::SetPressedLook(Selectable* look) {
    // The old look is cleared before the new one is set, so passing the widget that already has it
    // leaves it on.
    if (Selectable* old = looking.get()) old->pressedLook = false;
    looking = look;
    if (look) look->pressedLook = true;
}

}  // namespace platform

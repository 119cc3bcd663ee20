/*
 * Builds the sheet, keypad and list screens from widgets made in code. Each Show method works out
 * the panel's height first, because children are placed from the panel's centre with y growing
 * upwards, so the distances to its edges depend on that height. It then opens a new root in the
 * modal overlay, adds the panel, labels and buttons, and names the button that "Back" presses. The
 * keypad also keeps references to two of its labels, so that SetKeypadText can change them without
 * building the screen again.
 */
#include "platform/services/services_overlay.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/ui/overlay_button.hpp"
#include "platform/ui/code_widgets.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

#include <algorithm>

namespace platform {

namespace {

// Above every canvas of the game.
constexpr int kOverlaySortingOrder = 30000;
constexpr float kPanelWidth = 940;
constexpr float kRowHeight = 96;
constexpr float kDetailRowHeight = 150;
constexpr std::size_t kMostRows = 12;

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF7A45 gives 1, 122/255 and 69/255.
constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
constexpr Color kShade = Hex(0x000000, 0.45f);
constexpr Color kPanel = Hex(0xFFFFFF);
constexpr Color kTextDark = Hex(0x1E2B3C);
constexpr Color kTextDetail = Hex(0x1E2B3C, 0.72f);
constexpr Color kTextLight = Hex(0xFFFFFF);
constexpr Color kPrimary = Hex(0xFF7A45);
constexpr Color kSecondary = Hex(0x3C8DDB);
constexpr Color kMarkedRow = Hex(0xFFE9A8);

// A box of the panel, centred at (x, y) from the panel's centre.
GameObject& Box(World& world, GameObject& panel, std::string name, float x, float y, Vec2 size) {
    // Both anchors sit at the parent's centre, so the size is absolute and does not follow the
    // parent's.
    return CreateWidget(world, panel, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, size);
}

Text& Label(GameObject& object, const std::string& text, float fontSize, Color color, TextAnchor alignment) {
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.wrap = true;
    return label;
}

}  // namespace

ServicesOverlay::ServicesOverlay(World& world, Look look)
    : world(world), look(std::move(look)), overlay(world, {kRootName, kOverlaySortingOrder, kShade}) {}

GameObject& ServicesOverlay::NewRoot() { return overlay.Open(); }

GameObject& ServicesOverlay::Panel(GameObject& parent, float height) {
    GameObject& panel = CreateWidget(world, parent, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, height});
    auto& image = panel.AddComponent<Image>();
    image.sprite = look.panel;
    image.color = look.panel ? Color{} : kPanel;  // the picture carries its own colours
    return panel;
}

// Returns the pressable part, so that the caller can hand it to BackPresses. Without a picture for
// its kind the button is a flat box in the primary or secondary colour.
OverlayButton& ServicesOverlay::AddButton(GameObject& panel, Button button, bool primary, float x, float y, float width,
                                          float height) {
    GameObject& object = Box(world, panel, button.name, x, y, {width, height});
    auto& image = object.AddComponent<Image>();
    image.sprite = primary ? look.primaryButton : look.secondaryButton;
    image.color = image.sprite ? Color{} : (primary ? kPrimary : kSecondary);
    auto& pressable = object.AddComponent<OverlayButton>();
    pressable.action = std::move(button.action);
    // Anchored to the button's corners with no size of its own, so the label fills the button
    // whatever its width and height.
    GameObject& label = CreateWidget(world, object, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(label, button.label, 60, kTextLight, TextAnchor::MiddleCenter);
    return pressable;
}

void ServicesOverlay::ShowSheet(const std::string& title, const std::string& message, Button primary,
                                std::optional<Button> secondary, std::optional<Button> extra) {
    // An extra button makes the panel taller; the rest moves up by half of what it adds.
    const float lift = extra ? 90 : 0;
    // With an extra button the height goes from 640 to 820 and the top edge from 320 to 410. The
    // title rises from 210 to 300, so it stays 110 below the edge.
    GameObject& panel = Panel(NewRoot(), 640 + 2 * lift);
    Label(Box(world, panel, "Title", 0, 210 + lift, {kPanelWidth - 80, 110}), title, 76, kTextDark, TextAnchor::MiddleCenter);
    Label(Box(world, panel, "Message", 0, 50 + lift, {kPanelWidth - 100, 180}), message, 52, kTextDark,
          TextAnchor::MiddleCenter);
    // At -280 in the taller panel it is 130 above the bottom edge, just as the lowest buttons are
    // without it.
    if (extra) AddButton(panel, std::move(*extra), false, 0, -190 - lift, 830);
    if (!secondary) {
        overlay.BackPresses(AddButton(panel, std::move(primary), true, 0, -190 + lift, 420));
        return;
    }
    // Two buttons 400 wide at -215 and 215 leave a gap of 30 and together span 830, the width of
    // the extra button.
    AddButton(panel, std::move(primary), true, -215, -190 + lift, 400);
    overlay.BackPresses(AddButton(panel, std::move(*secondary), false, 215, -190 + lift, 400));
}

void ServicesOverlay::ShowKeypad(const std::string& title, const std::string& keys, std::function<void(char)> typed,
                                 std::function<void()> erased, Button primary, Button secondary) {
    constexpr int kColumns = 8;
    constexpr float kKeyWidth = 94, kKeyHeight = 100, kPitchX = 104, kPitchY = 112;
    // Rounds up, so that a last row that is not full still gets its space: 32 keys take 4 rows, 33
    // take 5.
    const int rows = (static_cast<int>(keys.size()) + kColumns - 1) / kColumns;
    const float keysHeight = kPitchY * static_cast<float>(rows);
    // The 760 holds what surrounds the keys: 390 above them for the title, message and entry, and
    // the rest below for Erase and the two bottom buttons. Four rows of keys add 448, which makes
    // 1208.
    const float height = 760 + keysHeight;
    GameObject& panel = Panel(NewRoot(), height);
    const float top = height / 2;
    Label(Box(world, panel, "Title", 0, top - 90, {kPanelWidth - 80, 110}), title, 76, kTextDark, TextAnchor::MiddleCenter);
    // Both labels start empty; the caller fills them with SetKeypadText once the keypad is up.
    keypadMessage = &Label(Box(world, panel, "Message", 0, top - 200, {kPanelWidth - 100, 110}), "", 44, kTextDark,
                           TextAnchor::MiddleCenter);
    keypadEntry = &Label(Box(world, panel, "Entry", 0, top - 310, {kPanelWidth - 100, 110}), "", 80, kTextDark,
                         TextAnchor::MiddleCenter);
    // The keys' upper edge is 390 below the panel's, and a key is placed by its centre, hence the
    // half key more.
    const float firstRow = top - 390 - kKeyHeight / 2;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // The action runs long after this call, so it holds its own copies of the character and of
        // `typed`, not references to the parameters.
        const char key = keys[i];
        // Columns are centred around 3.5: column 0 is at -364 and column 7 at 364, which keeps the
        // keys' outer edges at 411, inside the panel's half width of 470. A last row that is not
        // full starts at the left.
        AddButton(panel, {std::string("Key") + key, std::string(1, key), [typed, key] { typed(key); }}, false,
                  (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPitchX, firstRow - static_cast<float>(row) * kPitchY,
                  kKeyWidth, kKeyHeight);
    }
    // Measured up from the bottom edge: the two buttons cover 75 to 225 and Erase, 150 higher and
    // 110 tall, covers 245 to 355.
    const float buttonsRow = -top + 150;
    AddButton(panel, {"Erase", SystemTexts::Of(world)(SystemText::Erase), std::move(erased)}, false, 0, buttonsRow + 150, 300, 110);
    AddButton(panel, std::move(primary), true, -215, buttonsRow, 400);
    overlay.BackPresses(AddButton(panel, std::move(secondary), false, 215, buttonsRow, 400));
}

void ServicesOverlay::SetKeypadText(const std::string& entry, const std::string& message) {
    // Each label is checked on its own, as its reference may give nothing when no keypad is up.
    if (Text* text = keypadEntry.get()) text->text = entry;
    if (Text* text = keypadMessage.get()) text->text = message;
}

void ServicesOverlay::ShowList(const std::string& title, const std::vector<Row>& rows, Button close,
                               std::optional<Button> extra) {
    // Rows past the twelfth are dropped without a sign on the screen, so a caller should put the
    // ones that matter first.
    const std::size_t shown = std::min(rows.size(), kMostRows);
    float rowsHeight = 0;
    for (std::size_t i = 0; i < shown; ++i) rowsHeight += RowHeight(rows[i]);
    // An extra button gets a row of its own over the whole width: beside Close, half a panel wide, a label
    // of two words no longer fits on one line.
    const float extraRow = extra ? 170 : 0;
    // An empty list still gets the height of one plain row, which makes a panel of 516. Three
    // plain rows and one with a detail take 438, so the panel is 858, or 1028 with an extra
    // button.
    const float height = 420 + extraRow + std::max(rowsHeight, kRowHeight);
    GameObject& panel = Panel(NewRoot(), height);
    const float top = height / 2;
    Label(Box(world, panel, "Title", 0, top - 90, {kPanelWidth - 80, 110}), title, 76, kTextDark, TextAnchor::MiddleCenter);
    GameObject& list = Box(world, panel, "Rows", 0, top - 180 - rowsHeight / 2, {kPanelWidth - 60, rowsHeight});
    // From here on y is measured from the centre of the list's box, not the panel's. For rows of
    // 96 and 150 it starts at 123; their centres fall at 75 and -48.
    float rowTop = rowsHeight / 2;
    for (std::size_t i = 0; i < shown; ++i) {
        const float rowHeight = RowHeight(rows[i]);
        AddRow(list, "Row" + std::to_string(i), rows[i], rowTop - rowHeight / 2, rowHeight);
        rowTop -= rowHeight;
    }
    // Stands 170 above Close; as both are 150 tall, 20 is left between them.
    if (extra) AddButton(panel, std::move(*extra), false, 0, -top + 120 + extraRow, 830);
    overlay.BackPresses(AddButton(panel, std::move(close), true, 0, -top + 120, 420));
}

float ServicesOverlay::RowHeight(const Row& row) { return row.detail.empty() ? kRowHeight : kDetailRowHeight; }

void ServicesOverlay::AddRow(GameObject& list, std::string name, const Row& row, float y, float height) {
    // Each row is 8 shorter than its share of the list, which leaves a gap between marked
    // backgrounds.
    GameObject& object = Box(world, list, std::move(name), 0, y, {kPanelWidth - 60, height - 8});
    auto& back = object.AddComponent<Image>();
    back.color = row.marked ? kMarkedRow : Color{1, 1, 1, 0};
    back.raycastTarget = false;
    // A line alone (an empty list's, a board's heading) has the whole row, so that it does not wrap; so
    // has a detail, under both texts.
    const float leftEnd = row.right.empty() ? 1.0f : 0.68f;
    // Share of the row's height, from the bottom, that goes to the detail: of the 142 a detailed
    // row has, about 64, with the other 78 for the main texts.
    const float detailBand = row.detail.empty() ? 0.0f : 0.45f;
    Label(CreateWidget(world, object, "Left", {0, detailBand}, {leftEnd, 1}, {20, 0}, {-20, 0}), row.left, 46, kTextDark,
          TextAnchor::MiddleLeft);
    if (!row.right.empty())
        Label(CreateWidget(world, object, "Right", {0.68f, detailBand}, {1, 1}, {-20, 0}, {-20, 0}), row.right, 46,
              kTextDark, TextAnchor::MiddleRight);
    if (!row.detail.empty())
        Label(CreateWidget(world, object, "Detail", {0, 0}, {1, detailBand}, {20, 0}, {-20, 0}), row.detail, 34,
              kTextDetail, TextAnchor::MiddleLeft);
}

void ServicesOverlay::Close() { overlay.Close(); }

}  // namespace platform

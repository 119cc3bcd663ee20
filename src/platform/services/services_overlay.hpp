#pragma once

#include "platform/core/ref.hpp"
#include "platform/ui/modal_overlay.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class OverlayButton;
class Sprite;
class Text;
class World;

// The platform's own screens over the game: a sheet with a question and its buttons, a keypad for typing
// a short code, and a list with a title, rows and a close button, each on an opaque panel in the middle
// of a modal overlay (ModalOverlay) that dims the game: while shown it takes the frame's pointer and
// keys, so nothing under it reacts, and "Back" presses its Cancel or Close button. One screen at a
// time: showing another replaces the one shown.
class ServicesOverlay {
public:
    static constexpr const char* kRootName = "GameServicesOverlay";

    struct Look {
        std::shared_ptr<Sprite> panel;
        std::shared_ptr<Sprite> primaryButton;
        std::shared_ptr<Sprite> secondaryButton;
    };
    struct Button {
        std::string name;  // the button's object name, for scripts
        std::string label;
        std::function<void()> action;
    };
    // A row without a right text gives its left one the whole width; a detail stands in smaller
    // type under the left text, and makes the row taller.
    struct Row {
        Row(std::string left, std::string right, bool marked = false, std::string detail = {})
            : left(std::move(left)), right(std::move(right)), marked(marked), detail(std::move(detail)) {}

        std::string left;
        std::string right;
        bool marked = false;  // the player's own row
        std::string detail;
    };

    ServicesOverlay(World& world, Look look);

    void SetLook(Look newLook) { look = std::move(newLook); }
    // Without a secondary button the primary one stands alone, and "Back" presses it. An extra button
    // stands below the two.
    void ShowSheet(const std::string& title, const std::string& message, Button primary,
                   std::optional<Button> secondary = std::nullopt, std::optional<Button> extra = std::nullopt);
    // One key per character of `keys` (objects "Key" + the character), which calls `typed`, and an
    // "Erase" key, which calls `erased`; above them the message and the text typed so far, which
    // SetKeypadText replaces. "Back" presses the secondary button.
    void ShowKeypad(const std::string& title, const std::string& keys, std::function<void(char)> typed,
                    std::function<void()> erased, Button primary, Button secondary);
    void SetKeypadText(const std::string& entry, const std::string& message);
    // An extra button stands beside the close button.
    void ShowList(const std::string& title, const std::vector<Row>& rows, Button close,
                  std::optional<Button> extra = std::nullopt);
    void Close();
    bool IsShown() const { return overlay.IsShown(); }

private:
    GameObject& NewRoot();
    GameObject& Panel(GameObject& root, float height);
    OverlayButton& AddButton(GameObject& panel, Button button, bool primary, float x, float y, float width,
                             float height = 150);
    static float RowHeight(const Row& row);
    void AddRow(GameObject& list, std::string name, const Row& row, float y, float height);
    World& world;
    Look look;
    ModalOverlay overlay;
    Ref<Text> keypadEntry;
    Ref<Text> keypadMessage;
};

}  // namespace platform

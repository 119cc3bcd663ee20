/*
 * Loads a menu from a scene file on disk and uses it as a player would, to show that looks,
 * handler bindings and toggle groups survive the trip from JSON. The fixture supplies the world,
 * registry and input; the loader builds the objects, taps go through the Input service, and a
 * HandlerJournal from the same file records the calls. The test ends with the opposite direction,
 * fields written back to JSON, and with a value the loader must refuse.
 */
#include "platform/data/assets.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"
#include "support/temp_folder.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace ui_scene_file_test {
namespace {

using Lines = std::vector<std::string>;

// A menu as a scene file writes it: a panel with a gradient label, a button bound with an argument and
// two grouped toggles reporting themselves.
constexpr const char* kMenu = R"({"name": "Menu", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}],
  "children": [{"name": "Options", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Panel", "color": "#20304080"}, {"type": "ToggleGroup"}],
    "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]},
        {"type": "Text", "text": "Opções", "fontSize": 90, "alignment": "UpperCenter",
         "gradient": {"enabled": true, "top": "#FFE08A", "bottom": "#FF8A00"}, "outline": true}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300], "sizeDelta": [400, 200]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "#MenuJournal", "handler": "Count", "arg": 1}]}]},
      {"name": "LeftToRight", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [200, 0], "sizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": "Toggle", "group": "#Menu/Options", "isOn": true, "onValueChanged": [{"target": "#MenuJournal", "handler": "Pick"}]}]},
      {"name": "RightToLeft", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-200, 0], "sizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": "Toggle", "group": "#Menu/Options", "isOn": false, "onValueChanged": [{"target": "#MenuJournal", "handler": "Pick"}]}]}]}]})";

TEST(UiSceneFileTest, MenuFromAFileLoadsItsLooksAndWiring) {
    testing::UiFixture ui;
    testsupport::TempFolder folder("swerve-ui");
    Assets& assets = ui.world.AddService<Assets>(ui.world, folder.Path(), &ui.registry);
    SceneLoader loader(ui.world, assets, ui.registry);
    // The journal is an object of the same file so that the bindings can name it.
    std::filesystem::create_directories(folder.File("scenes"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before BuildScene reads it. The menu and the journal become two entries of one "objects"
    // array.
    std::ofstream(folder.File("scenes/menu.json")) << R"({"name": "menu", "objects": [)" << kMenu
                                                   << R"(, {"name": "MenuJournal", "components": [{"type": "HandlerJournal"}]}]})";
    GameObject& menu = ui.world.Adopt(loader.BuildScene("scenes/menu.json"));
    // This is not the fixture's own `journal`, which sits on an object named "Journal". The
    // bindings name "#MenuJournal", so the calls land in this one.
    auto* journal = ui.world.Find("MenuJournal")->GetComponent<testing::HandlerJournal>();
    ASSERT_TRUE(journal);

    auto* title = menu.transform.Find("Options/Title")->gameObject().GetComponent<Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Opções");
    EXPECT_EQ(title->alignment, TextAnchor::UpperCenter);
    EXPECT_TRUE(title->gradient.enabled);
    // The bottom colour is #FF8A00, so its green is 138 / 255, about 0.541.
    EXPECT_NEAR(title->gradient.bottom.g, 0x8A / 255.0f, 1e-4f);
    EXPECT_TRUE(menu.transform.Find("Options")->gameObject().GetComponent<Panel>()->IsShown());

    // 540x960 against 1080x1920 is half a pixel a unit whatever the match: Play's centre is at (270, 150).
    ui.Tap({270, 150});
    // The left toggle's centre is 200 units from the left edge and it is 200 wide, so it covers x
    // 50..150 in pixels at half height. The right one is centred at 1080 - 200 = 880 units and
    // covers 390..490.
    ui.Tap({60, 480});   // the left toggle, on already: the group keeps it on
    ui.Tap({480, 480});  // the right toggle
    // The toggles' bindings have no "arg", so Pick receives the toggle's own object and logs its
    // name. Tapping the toggle that is already on still reports it, while the tap on the right one
    // adds a single line: the left toggle does not report being replaced.
    EXPECT_EQ(journal->lines, (Lines{"Count 1", "Pick LeftToRight", "Pick RightToLeft"}));

    // The registry's field writers must give back the form the file uses: a gradient as an object,
    // an alignment by its name rather than a number.
    const RegisteredType* textType = ui.registry.FindByName("Text");
    EXPECT_EQ(textType->FindField("gradient")->write(*title)["enabled"], true);
    EXPECT_EQ(textType->FindField("alignment")->write(*title), "UpperCenter");

    // The JSON is well formed and is parsed outside the check, so the error has to come from
    // BuildTree meeting an alignment name it does not know.
    auto bad = nlohmann::json::parse(R"({"name": "T", "components": [{"type": "Text", "alignment": "Centre"}]})");
    EXPECT_THROW(loader.BuildTree(bad, "scenes/menu.json"), LoadError);
}

}  // namespace
}  // namespace ui_scene_file_test
}  // namespace platform

/*
 * Runs the character through frames of a small world and checks health, pictures, icons, dragging
 * and the end of a run. Build wires the scene and steps once, HitNow lays an obstacle on the
 * character, and the stepping helpers advance game time until a contact or a timer has had its
 * effect. A test therefore places its obstacle or touch first and steps afterwards. PlayerSkin
 * does without Build, because it needs the children in place before the character is created.
 */
#include "flow/game_manager.hpp"
#include "gameplay/obstacle.hpp"
#include "gameplay/run_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "platform/ui/image.hpp"

namespace game::testing {
namespace player_test {
namespace {

using platform::GameObject;
using platform::Vec3;

// The character with a skin child showing `normal`, health icons, a spawner, a fade image, a restart
// display and a camera animator, wired as the stage wires them.
class PlayerTest : public RunFixture {
protected:
    RecordingLinks links;
    Player* player = nullptr;
    platform::SpriteRenderer* skin = nullptr;
    platform::Animator* skinAnim = nullptr;
    // Equally blank but three separate objects: the tests tell which picture is shown by comparing
    // pointers.
    std::shared_ptr<platform::Sprite> normal = BlankSprite(1, 1), hit = BlankSprite(1, 1), dead = BlankSprite(1, 1);
    GameObject* icons[4] = {};
    GameObject* spawner = nullptr;
    GameObject* restart = nullptr;
    GameObject* fade = nullptr;

    // The links are filled in before Install, which copies them into the save manager's State. The
    // character's fields are set before the single Step, because that frame already uses them, for
    // instance to show the fourth icon for an extra life. isDone is set by hand, so the tests need
    // no countdown.
    void Build(std::optional<int> extraLife = 0) {
        links.extraLife = extraLife;
        links.highscore = 0;
        links.Install(world);
        for (int i = 0; i < 4; ++i) icons[i] = &world.CreateObject("Health" + std::to_string(i + 1));
        // Hidden beforehand, so that seeing it after Build(1) proves the character showed it.
        icons[3]->SetActive(false);
        spawner = &world.CreateObject("Spawner");
        restart = &world.CreateObject("RestartDisplay");
        fade = &world.CreateObject("FadeOut");
        fade->SetActive(false);
        auto& fadeImage = fade->AddComponent<platform::Image>();

        player = &MakePlayer();
        GameObject& diz = world.CreateObject("Diz");
        diz.transform.SetParent(&player->transform());
        skin = &diz.AddComponent<platform::SpriteRenderer>();
        skin->sprite = normal;
        skinAnim = &diz.AddComponent<platform::Animator>();

        player->health1 = icons[0];
        player->health2 = icons[1];
        player->health3 = icons[2];
        player->health4 = icons[3];
        player->spawner = spawner;
        player->restartDisplay = restart;
        player->fadeOut = &fadeImage;
        player->camAnim = &camera->gameObject().AddComponent<platform::Animator>();
        player->hitSpriteDiz = player->hitSpriteNyan = hit;
        player->deadSpriteDiz = player->deadSpriteNyan = dead;
        Step();
        player->isDone = true;
    }

    // An obstacle standing on the character: its contact comes at the next physics step.
    void HitNow() {
        GameObject& o = world.CreateObject("Obstacle");
        o.transform.localPosition = player->transform().position();
        o.AddComponent<platform::BoxCollider2D>().isTrigger = true;
        o.AddComponent<Obstacle>();
    }
    // Steps until health drops (at most `frames`); returns the game time of the drop, or -1.
    double StepUntilHealthBelow(int value, int frames = 10) {
        // Steps before it looks, so health must still be at least `value` on entry; otherwise the
        // first frame is taken for the drop. The -1 for a timeout lies below any game time, which
        // is why callers assert a result of at least 0.
        for (int i = 0; i < frames; ++i) {
            Step();
            if (player->health < value) return world.time.time;
        }
        return -1;
    }
    void StepSeconds(double seconds) {
        // The small tolerance absorbs rounding in the summed frame times. Without it, 0.5 s could
        // take 31 frames instead of 30, and the tests that look one frame before or after a limit
        // would shift.
        double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) Step();
    }
};

struct HealthCase {
    const char* name;
    std::optional<int> extraLife;
    int health;
    bool fourthIconShown;
    // GoogleTest finds this by argument-dependent lookup and prints the name of the case instead
    // of its raw bytes.
    friend void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerHealth : public PlayerTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(PlayerHealth, StartsWithThreePointsOrFourWithAnExtraLife) {
    const HealthCase& c = GetParam();
    Build(c.extraLife);
    EXPECT_EQ(player->health, c.health);
    EXPECT_EQ(icons[3]->activeSelf(), c.fourthIconShown);
    // Starting a run loads the record once and saves or reports nothing.
    EXPECT_EQ(links.calls, std::vector<std::string>{"load"});
    EXPECT_FALSE(restart->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Record, PlayerHealth,
                         ::testing::Values(HealthCase{"no record", std::nullopt, 3, false},
                                           HealthCase{"no extra life", 0, 3, false},
                                           HealthCase{"an extra life", 1, 4, true}));

TEST_F(PlayerTest, AHitGivesOneSecondOfImmunityWithTheHitPicture) {
    Build();
    HitNow();
    double firstHit = StepUntilHealthBelow(3);
    ASSERT_GE(firstHit, 0);
    EXPECT_EQ(player->health, 2);
    EXPECT_EQ(skin->sprite, hit);
    EXPECT_FALSE(skinAnim->enabled);
    // The immunity works through the collider: while it is off, an obstacle on the character makes
    // no contact.
    EXPECT_FALSE(player->collider->enabled);

    StepSeconds(0.5);
    HitNow();  // stays on the character: it can only hit once the collider is back
    // Half a second of immunity is left here, and 60 frames allow a full second for the hit.
    double secondHit = StepUntilHealthBelow(2, 60);
    ASSERT_GE(secondHit, 0);
    EXPECT_GE(secondHit - firstHit, 1.0 - 1e-4);
    // The upper limit leaves two physics steps for the collider to return and the contact to be
    // noticed.
    EXPECT_LE(secondHit - firstHit, 1.0 + 2 * world.time.fixedDeltaTime);
}

TEST_F(PlayerTest, ThePictureTheAnimationAndTheColliderComeBackAfterTheSecond) {
    Build();
    HitNow();
    ASSERT_GE(StepUntilHealthBelow(3), 0);
    // Checks one frame before the end of the second, then one frame after it: 59 frames, then 2
    // more.
    StepSeconds(1.0 - kDt);
    EXPECT_EQ(skin->sprite, hit);
    StepSeconds(2 * kDt);
    EXPECT_EQ(skin->sprite, normal);
    EXPECT_TRUE(skinAnim->enabled);
    EXPECT_TRUE(player->collider->enabled);
    EXPECT_EQ(player->health, 2);
}

TEST_F(PlayerTest, TheFourthIconGoesWithTheFirstHitOfAnExtraLife) {
    Build(1);
    ASSERT_EQ(player->health, 4);
    HitNow();
    ASSERT_GE(StepUntilHealthBelow(4), 0);
    // A further frame lets the icons catch up with the health before they are checked.
    Step();
    EXPECT_FALSE(icons[3]->activeSelf());
    EXPECT_TRUE(icons[2]->activeSelf());
}

class PlayerDeath : public PlayerTest, public ::testing::WithParamInterface<int> {};

// Three hits hide the icons in turn; the third ends the run: dead picture at once, music stopped,
// "Dead" only with the effects switch on, the score applied once, and 3 seconds later the interstitial,
// the spent extra life, the restart display and a save.
TEST_P(PlayerDeath, TheThirdHitEndsTheRun) {
    const int sfxOn = GetParam();
    // Written before Build, so the switch is already set when the character is created.
    world.FindService<platform::PreferenceStore>()->SetInt("sfxOn", sfxOn);
    MakeEmptyCatalogue();
    // 5 points beat the stored highscore of 0, so the end of the run has a record to save and
    // report.
    auto& score = world.CreateObject("Score").AddComponent<Score>();
    score.score = 5;
    Build();
    // Starts after Build, so messages logged while the scene is set up are not counted.
    platform::LogCapture log;

    for (int hitNumber = 1; hitNumber <= 3; ++hitNumber) {
        HitNow();
        // Hit 1 waits for health below 3, hit 2 below 2 and hit 3 below 1. The icons go from the
        // right: hit 1 hides icons[2] and hit 3 hides icons[0].
        ASSERT_GE(StepUntilHealthBelow(4 - hitNumber), 0) << "hit " << hitNumber;
        Step();
        EXPECT_FALSE(icons[3 - hitNumber]->activeSelf()) << "hit " << hitNumber;
        for (int shown = 0; shown < 3 - hitNumber; ++shown) EXPECT_TRUE(icons[shown]->activeSelf());
        // Outlasts the second of immunity so that the next obstacle can hit. There is no wait
        // after the last hit, because the restart delay is already running.
        if (hitNumber < 3) StepSeconds(1.1);
    }
    EXPECT_TRUE(player->isDead);
    EXPECT_EQ(skin->sprite, dead);
    EXPECT_FALSE(skinAnim->enabled);
    EXPECT_FALSE(player->collider->enabled);
    EXPECT_FALSE(spawner->activeSelf());
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_EQ(log.Count("Sound: Stage_BGM not found!"), 1);
    EXPECT_EQ(log.Count("Sound: Nyan_BGM not found!"), 1);
    EXPECT_EQ(log.Count("Sound: Dead not found!"), sfxOn ? 1 : 0);

    // The order matters: the new best is saved before it is reported, and neither call is repeated
    // when the later save follows.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"load", "save 5 0", "addScore 5"}));
    // The two waits bracket the delay: still hidden about 0.1 s before its end, shown about 0.1 s
    // after it.
    StepSeconds(Player::kRestartDelaySeconds - 0.1);
    EXPECT_FALSE(restart->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(restart->activeSelf());
    EXPECT_EQ(links.calls, (std::vector<std::string>{"load", "save 5 0", "addScore 5", "interstitial", "save 5 0"}));
}

INSTANTIATE_TEST_SUITE_P(EffectsSwitch, PlayerDeath, ::testing::Values(0, 1));

TEST_F(PlayerTest, TheDeadCharacterEasesDownAndALongFrameLandsIt) {
    Build();
    // With one point left, a single hit is fatal.
    player->health = 1;
    HitNow();
    ASSERT_GE(StepUntilHealthBelow(1), 0);
    float previous = player->transform().position().y;
    // For 120 frames, or 2 seconds, the height must fall in every frame and yet stay above the
    // target, so the slide closes in without arriving.
    for (int i = 0; i < 120; ++i) {
        Step();
        float y = player->transform().position().y;
        ASSERT_LT(y, previous);
        ASSERT_GT(y, Player::kSlideTargetY);
        previous = y;
    }
    // One frame of 0.7 s must end exactly on the target height instead of overshooting it. The x
    // of -2 is the default place of MakePlayer.
    world.Frame(0.7f);
    EXPECT_EQ(player->transform().position(), Vec3(-2, Player::kSlideTargetY, 0));
}

struct DragCase {
    const char* name;
    bool countdownOver;
    bool dead;
    bool follows;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerDrag : public PlayerTest, public ::testing::WithParamInterface<DragCase> {};

// A touch that begins 1 unit above the character and moves keeps it 1 unit below the finger; x stays.
TEST_P(PlayerDrag, KeepsTheDistanceFromTheFingerOnlyWhileTheRunIsOn) {
    const DragCase& c = GetParam();
    Build();
    player->isDone = c.countdownOver;
    player->isDead = c.dead;
    Vec3 start = player->transform().position();
    input->PointerDown(0, ScreenOf({1, start.y + 1, 0}));
    // The touch gets a frame of its own before it moves, so the distance to the finger is taken at
    // its starting point.
    Step();
    input->PointerMove(0, ScreenOf({1, start.y + 3, 0}));
    Step(3);
    if (c.follows) {
        EXPECT_NEAR(player->transform().position().x, start.x, 1e-4);
        // The finger ends at start + 3 and the distance is 1, so the character stands at start +
        // 2.
        EXPECT_NEAR(player->transform().position().y, start.y + 2, 1e-3);
    } else {
        // An ignored touch leaves the stored touch position at zero. The character's own position
        // is compared only while it is alive, since a dead one slides down.
        EXPECT_EQ(player->touchWorldPos, Vec3());
        if (!c.dead) {
            EXPECT_EQ(player->transform().position(), start);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, PlayerDrag,
                         ::testing::Values(DragCase{"playing", true, false, true},
                                           DragCase{"before the countdown ends", false, false, false},
                                           DragCase{"dead", true, true, false}));

struct SkinCase {
    const char* name;
    bool withManager;
    const char* skin;
    const char* trail;
    std::vector<std::string> shown;  // children of the character shown after creation
    const char* hitPicture;          // which skin's hit picture a hit shows
};

// Derives from RunFixture directly: PlayerTest's Build adds the skin child after the character
// already exists.
class PlayerSkin : public RunFixture, public ::testing::WithParamInterface<SkinCase> {};

// Every child not tagged "Player" is hidden; the first child named after the skin and every child named
// after the trail are shown again. The display and animator are taken from what is then shown.
TEST_P(PlayerSkin, ShowsTheChosenSkinAndTrailAtCreation) {
    const SkinCase& c = GetParam();
    if (c.withManager) {
        auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
        manager.playerSkin = c.skin;
        manager.playerTrail = c.trail;
    }
    auto dizHit = BlankSprite(1, 1), nyanHit = BlankSprite(1, 1);
    std::vector<std::unique_ptr<GameObject>> built;
    // The returned references stay valid while `built` grows, because the vector moves the
    // pointers and not the objects.
    auto add = [&](const char* name, GameObject* parent, const char* tag = "Untagged") -> GameObject& {
        built.push_back(std::make_unique<GameObject>(world, name));
        GameObject& o = *built.back();
        o.tag = tag;
        if (parent) o.transform.SetParent(&parent->transform);
        return o;
    };
    GameObject& root = add("Player", nullptr, "Player");
    auto& player = root.AddComponent<Player>();
    player.hitSpriteDiz = dizHit;
    player.hitSpriteNyan = nyanHit;
    for (const char* name : {"Diz", "Nyan"}) add(name, &root).AddComponent<platform::SpriteRenderer>();
    for (const char* name : {"DefaultTrail", "NyanTrail", "RainbowTrail"}) add(name, &root);
    add("Hitbox", &root, "Player");
    // The world takes over the finished tree, with children, tags and hit pictures already set,
    // and the Step then runs its first frame.
    world.Adopt(std::move(built));
    Step();

    std::vector<std::string> shown;
    // Names are collected in child order, so the expected lists put the skin first, then the
    // trail, then Hitbox, which its "Player" tag keeps shown.
    for (platform::Transform* child : root.transform.children())
        if (child->gameObject().activeSelf()) shown.push_back(child->gameObject().name);
    EXPECT_EQ(shown, c.shown);
    // Of the children, only Diz and Nyan carry a sprite renderer, so a case that shows neither has
    // no picture to check.
    if (!player.spriteRenderer) return;
    EXPECT_EQ(player.spriteRenderer->gameObject().name, c.shown.front());
    // GetHit is called directly, without an obstacle. Starting from 3 keeps the character alive,
    // so the hit picture is due and not the dead one.
    player.health = 3;
    player.GetHit();
    EXPECT_EQ(player.spriteRenderer->sprite, std::string(c.hitPicture) == "Diz" ? dizHit : nyanHit);
}

// The cases are numbered for GoogleTest because its test names may not contain the spaces used in
// the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Choices, PlayerSkin,
    ::testing::Values(SkinCase{"Diz with the rainbow", true, "Diz", "RainbowTrail", {"Diz", "RainbowTrail", "Hitbox"}, "Diz"},
                      SkinCase{"Nyan", true, "Nyan", "NyanTrail", {"Nyan", "NyanTrail", "Hitbox"}, "Nyan"},
                      SkinCase{"an unknown skin", true, "Ghost", "DefaultTrail", {"DefaultTrail", "Hitbox"}, "Nyan"},
                      SkinCase{"nothing chosen yet", true, "", "", {"Hitbox"}, "Nyan"},
                      SkinCase{"a trail but no skin", true, "", "NyanTrail", {"NyanTrail", "Hitbox"}, "Nyan"},
                      SkinCase{"no game manager", false, "", "", {"Hitbox"}, "Nyan"}),
    [](const ::testing::TestParamInfo<SkinCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace player_test
}  // namespace game::testing

// The debug console: the command table and number reading on plain strings,
// then the console inside the running game (typing, keys, every command's
// effect), in a scratch Assets folder since "/give/..." writes the save.
#include "ui/Console.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/Events.hpp"
#include "core/Input.hpp"
#include "enemies/Enemies.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

using ui::ConsoleCommand;
using vktest::GameSession;
using vktest::ScratchAssets;

// ---------------------------------------------------------------------------
// The command table on plain lines

TEST(ConsoleMatching, LinesAndTheCommandTheyRun) {
    struct Case {
        const char* line;
        ConsoleCommand expected;
    };
    // Rows cluster around one command, with its full spelling, a longer one and a shorter one, so
    // together they pin how many characters count. "/camera/de" still runs the dezoom while
    // "/camera/z" runs nothing, and a change to a compared length turns one of these rows red.
    const Case cases[] = {
        {"/debug", ConsoleCommand::DEBUG},
        {"/debug ", ConsoleCommand::NONE},  // exact: a trailing blank fails
        {" /debug", ConsoleCommand::NONE},
        {"/DEBUG", ConsoleCommand::NONE},  // case matters
        {"/kill/player", ConsoleCommand::KILL_PLAYER},
        {"/kill/players", ConsoleCommand::NONE},
        {"/kill/enemy", ConsoleCommand::KILL_ENEMY},
        {"/kill/enemy2", ConsoleCommand::NONE},
        {"/god", ConsoleCommand::GOD},
        {"/godmod", ConsoleCommand::GOD},
        {"/godmode", ConsoleCommand::NONE},  // "/godmod" must be exact
        {"/go", ConsoleCommand::NONE},
        {"/add money", ConsoleCommand::ADD_MONEY},
        {"/add money 500", ConsoleCommand::ADD_MONEY},
        {"/add moneybags", ConsoleCommand::ADD_MONEY},
        {"/add mone", ConsoleCommand::NONE},  // shorter than the 10 compared
        {"/add  money 5", ConsoleCommand::NONE},
        {"/remove money 10", ConsoleCommand::REMOVE_MONEY},
        {"/remove mouse", ConsoleCommand::REMOVE_MONEY},  // only "/remove mo" is compared
        {"/remove m", ConsoleCommand::NONE},
        {"/camera/dezoom", ConsoleCommand::CAMERA_DEZOOM},
        {"/camera/de", ConsoleCommand::CAMERA_DEZOOM},
        {"/camera/zoom", ConsoleCommand::CAMERA_ZOOM},
        {"/camera/zoooom", ConsoleCommand::CAMERA_ZOOM},
        {"/camera/z", ConsoleCommand::NONE},
        {"/give/dash", ConsoleCommand::GIVE_DASH},
        {"/give/dashing", ConsoleCommand::GIVE_DASH},
        {"/give/run", ConsoleCommand::GIVE_RUN},
        {"/give/runner", ConsoleCommand::NONE},  // 9 letters and the end: exact
        {"/give/ru", ConsoleCommand::NONE},
        {"/give/cloud", ConsoleCommand::GIVE_CLOUD},
        {"/give/cloudy", ConsoleCommand::GIVE_CLOUD},
        {"/give/clou", ConsoleCommand::GIVE_CLOUD},
        {"/give/clo", ConsoleCommand::NONE},
        {"", ConsoleCommand::NONE},
        {"hello world", ConsoleCommand::NONE},
        {"/", ConsoleCommand::NONE},
    };
    // EXPECT rather than ASSERT lets the rest of the table run after a mismatch, and the quotes
    // make a leading or trailing blank visible in the message.
    for (const Case& c : cases) EXPECT_EQ(ui::MatchConsoleCommand(c.line), c.expected) << '"' << c.line << '"';
}

// Reading the amount is separate from matching the command, and the two can disagree. "/remove
// mouse 1000" counts as REMOVE_MONEY in the table above, yet its "u" departs from the pattern
// here, so the amount is 0 and nothing would be taken.
TEST(ConsoleMatching, AmountsFollowThePattern) {
    struct Case {
        const char* line;
        const char* pattern;
        int expected;
    };
    // Numbers too long for an int clamp to the same limit on both sides, so the sign survives and
    // the size stays bounded. Lines with no readable number give 0 rather than an error.
    const Case cases[] = {
        {"/add money 500", "/add money ", 500},
        {"/add money500", "/add money ", 500},  // a blank in the pattern matches none too
        {"/add money    42", "/add money ", 42},
        {"/add money -50", "/add money ", -50},
        {"/add money +7", "/add money ", 7},
        {"/add money 12abc", "/add money ", 12},
        {"/add money", "/add money ", 0},
        {"/add money ", "/add money ", 0},
        {"/add moneyx 5", "/add money ", 0},  // a letter right after: no number read
        {"/add money - 5", "/add money ", 0},  // the sign must touch the digits
        {"/add money --5", "/add money ", 0},
        {"/add money 99999999999999999999", "/add money ", ui::kMaxConsoleAmount},
        {"/add money -99999999999999999999", "/add money ", -ui::kMaxConsoleAmount},
        {"/remove money 1000", "/remove money ", 1000},
        {"/remove mouse 1000", "/remove money ", 0},
        {"/remove mo", "/remove money ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::ReadConsoleAmount(c.line, c.pattern), c.expected) << '"' << c.line << '"';
}

// ---------------------------------------------------------------------------
// The console in the game

class Console : public ::testing::Test {
protected:
    // Starts each test in the running game, by clicking PLAY in the main menu. A failed ASSERT
    // here makes gtest skip the test body, so the tests can rely on the GAME scene and on
    // ui::GetConsole() being there.
    void SetUp() override {
        core::showHitboxes = false;
        // Money and the hitbox flag are global and outlive a session, so they are cleared before
        // the game is built and start from zero whatever ran before.
        objects::GetMoney() = objects::MoneyState{};
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(ui::IsConsoleCreated());
        game->Frames(2);
    }
    // The session goes first, so no running game can touch the globals after they are reset. gtest
    // also calls this when SetUp failed, and resetting an empty optional does no harm.
    void TearDown() override {
        game.reset();
        core::showHitboxes = false;
        objects::GetMoney() = objects::MoneyState{};
    }

    // Only queues the event: nothing reaches the console until a later Frame or Events call, so
    // several characters can be lined up and handled together.
    static void Text(sf::Uint32 c) {
        sf::Event e{};
        e.type = sf::Event::TextEntered;
        e.text.unicode = c;
        core::PushScriptedEvent(e);
    }
    // The console must be closed beforehand, because F1 on an open one closes it. A failed ASSERT
    // in this helper returns from the helper only, and the calling test goes on.
    void Open() {
        game->Tap(sf::Keyboard::F1);
        ASSERT_TRUE(core::overlayFlags.isConsoleOpen);
    }
    // Types the line and presses Enter as a keyboard does: the key event
    // first, then its text event; one frame runs.
    void Type(const std::string& line) {
        // The cast stops a char above 127 from being sign-extended into a huge code point where
        // char is signed.
        for (char c : line) Text(static_cast<unsigned char>(c));
        game->Frame();
    }
    void Enter() {
        game->Key(sf::Keyboard::Enter);
        // Code 13 is the carriage return that comes as text along with Enter. Sending it too shows
        // whether it leaves a stray character behind in the line.
        Text(13);
        game->Key(sf::Keyboard::Enter, false);
        game->Frame();
    }
    // Enter handled by the event dispatch only: the world has not run since.
    void EnterEventsOnly() {
        game->Key(sf::Keyboard::Enter);
        Text(13);
        game->Key(sf::Keyboard::Enter, false);
        // Dispatching events without a frame lets a test see what the command itself wrote, before
        // a world update can correct or hide it.
        game->Events();
    }
    // One full cycle of open, type and Enter. It ends with the console closed, which the next Run
    // needs since its F1 would otherwise close instead of open.
    void Run(const std::string& line) {
        Open();
        Type(line);
        Enter();
        ASSERT_FALSE(core::overlayFlags.isConsoleOpen) << line;
    }
    // Reads the text object that is drawn, while Line reads the buffer behind it, so comparing
    // both shows whether the picture follows the typed line.
    std::string Shown() { return ui::GetConsole()->consoleText.getString().toAnsiString(); }
    // The string stops at the first null character, so this also checks that the buffer is
    // terminated right after the last kept character.
    std::string Line() { return ui::consoleLine.buffer.data(); }

    // Declared before the session, so the scratch folder is made first and destroyed last, and the
    // game runs with it in place from start to end.
    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(Console, PicturesAndPlace) {
    const ui::Console& console = *ui::GetConsole();
    // The sizes are shares of a 1920 x 1080 screen: 0.3 * 1920 = 576 and 0.2 * 1080 = 216. With
    // the origin at half the size, the position below is the box's centre.
    EXPECT_EQ(console.consoleBox.getSize(), sf::Vector2f(576.f, 216.f));
    EXPECT_EQ(console.consoleBox.getOrigin(), sf::Vector2f(288.f, 108.f));
    EXPECT_EQ(console.consoleBox.getPosition(), sf::Vector2f(1593.6f, 918.f));
    EXPECT_EQ(console.consoleBox.getFillColor(), sf::Color::Black);
    EXPECT_EQ(console.consoleBox.getOutlineThickness(), 1.f);
    EXPECT_EQ(console.consoleBox.getOutlineColor(), sf::Color::White);
    EXPECT_EQ(console.consoleText.getCharacterSize(), 25u);
    // The text starts just inside the box's top left corner: 1593.6 - 288 = 1305.6 plus 9.6 gives
    // 1315.2, and 918 - 108 = 810 plus 5.4 gives 815.4.
    EXPECT_EQ(console.consoleText.getPosition(), sf::Vector2f(1315.2f, 815.4f));
    EXPECT_EQ(console.consoleText.getOrigin(), sf::Vector2f(0.f, 0.f));
    EXPECT_NE(console.consoleText.getFont(), nullptr) << "the console font is missing";
    EXPECT_EQ(Shown(), "");

    // while open the canvas covers the view at any zoom
    world::camera.view.setSize(1440.f, 810.f);
    world::camera.view.setCenter(3000.f, 1000.f);
    Open();
    const sf::Sprite& sprite = ui::GetConsole()->consoleCanvas.sprite;
    // 1440 / 1920 and 810 / 1080 are both 0.75. The minus sign mirrors the canvas vertically, and
    // its global bounds still come out positive below.
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(0.75f, -0.75f));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(3000.f, 1000.f));
    EXPECT_NEAR(sprite.getGlobalBounds().width, 1440.f, 0.01f);
    EXPECT_NEAR(sprite.getGlobalBounds().height, 810.f, 0.01f);
}

TEST_F(Console, TypingBackspaceAndTheClosingKeys) {
    Open();
    Type("/kill");
    EXPECT_EQ(Shown(), "/kill");
    Text(8);
    Text(8);
    Text(7);     // bell: ignored
    Text(0xE9);  // outside 32..126: ignored
    // Typing nothing adds no character and just runs the frame that handles the queued events. Two
    // backspaces turn "/kill" into "/ki", and the two ignored codes leave it so.
    Type("");
    EXPECT_EQ(Shown(), "/ki");
    EXPECT_EQ(Line(), "/ki");

    // Escape closes and empties the line, and the text shows it empty
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isConsoleOpen);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen) << "the console's Escape reached the pause";
    EXPECT_EQ(ui::consoleLine.length, 0);
    EXPECT_EQ(Shown(), "");

    // F1 closes as well
    Open();
    Type("abc");
    game->Tap(sf::Keyboard::F1);
    EXPECT_FALSE(core::overlayFlags.isConsoleOpen);
    EXPECT_EQ(Shown(), "");

    // 300 characters keep the first 255
    Open();
    // All 300 events arrive within one frame. The surplus is dropped and the line stays usable, so
    // the Enter below still closes it.
    Type(std::string(300, 'x'));
    EXPECT_EQ(ui::consoleLine.length, ui::kConsoleLineCapacity);
    EXPECT_EQ(Shown(), std::string(255, 'x'));
    // an unknown line does nothing but close with Enter
    Enter();
    EXPECT_FALSE(core::overlayFlags.isConsoleOpen);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(player::GetPlayer().body.controlEnabled) << "Enter gives the hero its controls back";
}

TEST_F(Console, OtherKeysDoNotReachTheGame) {
    Open();
    // Taken once the console is open, so a difference after the taps can come only from a key that
    // got through. The hitbox display and the minimap are watched for the same reason.
    const int potions = player::GetPlayer().potions;
    for (sf::Keyboard::Key key : {sf::Keyboard::Home, sf::Keyboard::M, sf::Keyboard::Space, sf::Keyboard::A})
        game->Tap(key);
    EXPECT_TRUE(core::overlayFlags.isConsoleOpen);
    EXPECT_FALSE(core::showHitboxes);
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    EXPECT_EQ(player::GetPlayer().potions, potions);
}

TEST_F(Console, TheWorldStandsStillWhileOpen) {
    player::Player& hero = player::GetPlayer();
    // Lifts the hero, as y grows downwards, so that he has somewhere to fall. Standing on the
    // ground he would keep his height even in a running world, and the check would prove nothing.
    hero.sprite.move(0.f, -400.f);
    const float y = hero.sprite.getPosition().y;
    Open();
    EXPECT_TRUE(core::overlayFlags.isGameFrozen);
    game->Frames(15);
    EXPECT_EQ(hero.sprite.getPosition().y, y);
    game->Tap(sf::Keyboard::Escape);
    game->Frames(5);
    // A greater y means he is falling again, so closing the console also lifts the freeze.
    EXPECT_GT(hero.sprite.getPosition().y, y);
}

TEST_F(Console, DebugToggles) {
    Run("/debug");
    EXPECT_TRUE(core::showHitboxes);
    // Placed while the flag is on: had the trailing blank matched, the flag would flip off here
    // and the last "/debug" would turn it on again.
    Run("/debug ");
    EXPECT_TRUE(core::showHitboxes) << "a trailing blank matches nothing";
    Run("/debug");
    EXPECT_FALSE(core::showHitboxes);
}

TEST_F(Console, GodModeTogglesAndHeals) {
    player::Player& hero = player::GetPlayer();
    hero.life = 35;
    Run("/god");
    EXPECT_TRUE(hero.isGodMode);
    EXPECT_EQ(hero.life, 100);
    // Life is lowered again before each command because switching the mode off heals just as
    // switching it on does. After "/godmode" the 12 must stay, which shows that no command ran.
    hero.life = 12;
    Run("/godmod");
    EXPECT_FALSE(hero.isGodMode);
    EXPECT_EQ(hero.life, 100);
    hero.life = 12;
    Run("/godmode");
    EXPECT_FALSE(hero.isGodMode);
    EXPECT_EQ(hero.life, 12);
}

TEST_F(Console, KillPlayer) {
    // The near miss has to come first, since once the hero is DEAD it could no longer show that it
    // did nothing.
    Run("/kill/player ");
    EXPECT_NE(player::GetPlayer().body.state, player::PlayerState::DEAD);
    Run("/kill/player");
    EXPECT_EQ(player::GetPlayer().body.state, player::PlayerState::DEAD);
}

TEST_F(Console, KillEnemyBleedsEveryEnemyWithoutReward) {
    // Walks the kinds by number, which relies on EnemyKind values running from 0 up to
    // kEnemyKindCount without gaps.
    auto total = [] {
        int n = 0;
        for (int k = 0; k < enemies::kEnemyKindCount; ++k) n += enemies::GetEnemyCount(static_cast<enemies::EnemyKind>(k));
        return n;
    };
    if (total() == 0) {
        // the first room without enemies: one Trash at the hero
        ASSERT_TRUE(enemies::AddEnemyFromSpawn(static_cast<int>(enemies::EnemyKind::TRASH),
                                               player::GetPlayer().sprite.getPosition(), 0, 0));
    }
    // Without at least one enemy the loops below would check nothing and still pass.
    ASSERT_GT(total(), 0);
    const int money = objects::GetMoney().money;
    Run("/kill/enemy");
    for (int k = 0; k < enemies::kEnemyKindCount; ++k) {
        const auto kind = static_cast<enemies::EnemyKind>(k);
        for (int i = 0; i < enemies::GetEnemyCount(kind); ++i) {
            const int* life = enemies::GetEnemyLife(i, kind);
            // The life pointer may be null, and such an entry is passed over. Below 1 accepts zero
            // as well as a life driven under it.
            if (life != nullptr) {
                EXPECT_LT(*life, 1) << "kind " << k << " #" << i;
            }
        }
    }
    // Gives the deaths time to run their course, so a reward paid some frames after the kill would
    // show too.
    game->Frames(30);
    EXPECT_EQ(objects::GetMoney().money, money) << "a console kill paid a reward";
}

TEST_F(Console, AddAndRemoveMoney) {
    objects::MoneyState& money = objects::GetMoney();
    Run("/add money 500");
    EXPECT_EQ(money.money, 500);
    ASSERT_NE(objects::GetPopupText(), nullptr);
    EXPECT_EQ(objects::GetPopupText()->getString().toAnsiString(), "+ 500");
    EXPECT_TRUE(objects::IsRewardPopupShown());
    // The shown number trails the real total and climbs over several frames, so it is compared
    // only after a long wait.
    game->Frames(240);
    EXPECT_EQ(money.displayedMoney, 500) << "the counter counts up to the new total";

    Run("/add money -50");
    EXPECT_EQ(money.money, 450);
    // The popup puts "+ " in front of the signed amount as it stands, hence "+ -50", while the
    // purse goes from 500 to 450.
    EXPECT_EQ(objects::GetPopupText()->getString().toAnsiString(), "+ -50");
    Run("/add money");
    EXPECT_EQ(money.money, 450);
    EXPECT_EQ(objects::GetPopupText()->getString().toAnsiString(), "+ 0");

    // removing more than there is empties the purse: the counter shows 0,
    // also after the world's next frames (it follows money down at once)
    money.money = 300;
    // Both numbers are set alike so the counter is at rest, and a move seen below comes from the
    // removal alone.
    money.displayedMoney = 300;
    ::testing::internal::CaptureStdout();
    Open();
    Type("/remove money 1000");
    EnterEventsOnly();
    // Checked before the world runs: 300 - 1000 stops at 0, and the command itself sets the
    // counter and its text to match.
    EXPECT_EQ(money.money, 0);
    EXPECT_EQ(money.displayedMoney, 0);
    ASSERT_NE(objects::GetMoneyText(), nullptr);
    EXPECT_EQ(objects::GetMoneyText()->getString().toAnsiString(), "0");
    game->Frames(3);
    EXPECT_EQ(money.displayedMoney, 0);
    EXPECT_EQ(objects::GetMoneyText()->getString().toAnsiString(), "0") << "the counter went below zero";
    Run("/remove mouse");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(money.money, 0);
    // The line printed gives the amount asked for, 1000, and not the 300 that was there. "/remove
    // mouse" matches the command but holds no readable number, so it prints 0.
    EXPECT_NE(out.find("Money removed : 1000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Money removed : 0\n"), std::string::npos) << out;
}

TEST_F(Console, HugeAmountsSaturateInsteadOfWrapping) {
    objects::MoneyState& money = objects::GetMoney();
    // The clamp works per line, so only repeated adds can push the total to the top of int. Four
    // clamped amounts starting from 0 have to end exactly there.
    for (int i = 0; i < 4; ++i) Run("/add money 99999999999999999999");
    EXPECT_EQ(money.money, std::numeric_limits<int>::max());
    money.money = 0;
    money.displayedMoney = 0;
    for (int i = 0; i < 4; ++i) {
        Open();
        Type("/remove money 99999999999");
        EnterEventsOnly();
        // Looked at before the frame runs, so the world's update cannot cover up a counter that
        // went negative or wrapped.
        EXPECT_EQ(money.displayedMoney, 0);
        game->Frame();
    }
    EXPECT_EQ(money.money, 0) << "the purse stops at empty";
    Run("/add money 40");
    Run("/add money -99999999999");
    EXPECT_EQ(money.money, 0) << "a negative amount empties the purse, no further";
}

TEST_F(Console, CameraDezoomAndZoom) {
    world::Camera& camera = world::camera;
    ASSERT_TRUE(world::room && world::room->cameraContainer) << "room 1 has a camera container";
    const sf::FloatRect container = world::room->cameraContainer->getGlobalBounds();
    // The mode decides which stored size a command writes. FOLLOW is set by hand so that the
    // dezoom lands in followSize whatever mode the room started with.
    camera.mode = world::CameraMode::FOLLOW;
    const sf::Vector2f before = camera.view.getSize();
    // Worked out with the game's own function, so equality shows only that the command uses it.
    // The ratio and container checks further down test the result itself, with 0.01 left for float
    // rounding.
    const sf::Vector2f expected = world::FitViewToSize({container.width, container.height});
    Run("/camera/dezoom");
    EXPECT_EQ(camera.view.getSize(), expected);
    EXPECT_EQ(camera.followSize, expected);
    EXPECT_NEAR(expected.x / expected.y, before.x / before.y, 1e-3) << "the aspect ratio is kept";
    EXPECT_TRUE(expected.x <= container.width + 0.01f && expected.y <= container.height + 0.01f);

    // FIXED keeps its own size; TRANSITION touches neither
    camera.mode = world::CameraMode::FIXED;
    const sf::Vector2f follow = camera.followSize;
    Run("/camera/zoom");
    EXPECT_EQ(camera.view.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(camera.fixedSize, sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(camera.followSize, follow);

    camera.mode = world::CameraMode::TRANSITION;
    // A size no zoom command would produce serves as a marker, so a write during TRANSITION would
    // show at once.
    camera.fixedSize = {1.f, 1.f};
    Open();
    Type("/camera/dezoom");
    Enter();
    EXPECT_EQ(camera.fixedSize, sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(camera.followSize, follow);
    // TearDown does not touch the camera, so the test leaves it in an ordinary mode itself.
    camera.mode = world::CameraMode::FOLLOW;
}

TEST_F(Console, DezoomWithoutAContainerKeepsTheView) {
    // The container is copied so it can be put back right after the command, before the checks.
    std::optional<sf::RectangleShape> container = world::room->cameraContainer;
    world::room->cameraContainer.reset();
    const sf::Vector2f before = world::camera.view.getSize();
    ::testing::internal::CaptureStdout();
    // Called directly instead of through Run, so no frame passes while the room has no container.
    ui::ExecuteConsoleLine("/camera/dezoom");
    const std::string out = ::testing::internal::GetCapturedStdout();
    world::room->cameraContainer = container;
    // The comparison is exact: a single command prints the message twice, and a change in that
    // count fails here.
    EXPECT_EQ(out, "Camera container is not set !\nCamera container is not set !\n");
    EXPECT_EQ(world::camera.view.getSize(), before) << "a zero view could never be zoomed back";
}

TEST_F(Console, GiveAbilitiesShowThePanelAndSave) {
    const std::string savePath = (scratch.Root() / player::GetSaveFilePath()).string();
    ASSERT_EQ(player::GetSaveData().canDash, 0);
    Run("/give/runner");
    EXPECT_EQ(player::GetSaveData().canRun, 0);
    EXPECT_FALSE(core::overlayFlags.isPanelOpen);
    struct Case {
        const char* line;
        // A pointer to member lets one loop check a different field of SaveData for each command.
        int player::SaveData::*ability;
    };
    const Case cases[] = {{"/give/dashing", &player::SaveData::canDash},
                          {"/give/run", &player::SaveData::canRun},
                          {"/give/cloudy", &player::SaveData::CanCreatePlatform}};
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(player::GetSaveData().*c.ability, 1) << c.line;
        // the explanation panel shows and holds the world until the jump key
        EXPECT_TRUE(core::overlayFlags.isPanelOpen) << c.line;
        game->Frames(70);  // its fade-in
        // The key comes from the bindings rather than a fixed one, so the test holds when the jump
        // key's default changes.
        game->Tap(static_cast<sf::Keyboard::Key>(core::keyBindings.jump));
        game->Frames(40);
        // The panel must be gone before the next round, which opens the console again, so a panel
        // still open ends the test here.
        ASSERT_FALSE(core::overlayFlags.isPanelOpen) << c.line;
    }
    // the save file holds them: a fresh read gives them back
    player::GetSaveData() = player::SaveData{};
    ASSERT_TRUE(player::LoadSaveFile()) << ScratchAssets::ReadFile(savePath);
    EXPECT_EQ(player::GetSaveData().canDash, 1);
    EXPECT_EQ(player::GetSaveData().canRun, 1);
    EXPECT_EQ(player::GetSaveData().CanCreatePlatform, 1);
}

TEST_F(Console, DrawnInTheLowerRightCorner) {
    game->Frames(60);  // the room's first fade is over
    Open();
    sf::Image picture;
    // The callback gets the window during the frame. The texture is created at the window's size
    // first, because update copies the whole window into it and needs the room.
    app::RunFrame(game->App(), 1.f / 60.f, [&](sf::RenderWindow& window) {
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        picture = texture.copyToImage();
    });
    // inside the box, away from the text: black; its outline: white
    EXPECT_EQ(picture.getPixel(1700, 980), sf::Color::Black);
    // The box's bottom edge lies at 918 + 108 = 1026 and the 1 pixel outline grows outwards, so
    // row 1026 is the outline. The sum may reach 765, and 600 leaves room for blending.
    const sf::Color outline = picture.getPixel(1600, 1026);
    EXPECT_GT(outline.r + outline.g + outline.b, 600);
    // typed text shows in white in the box's top left
    Type("/debug/debug/debug");
    // The first picture was taken before the line was typed, so a second frame is captured to show
    // it.
    app::RunFrame(game->App(), 1.f / 60.f, [&](sf::RenderWindow& window) {
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        picture = texture.copyToImage();
    });
    int bright = 0;
    // The searched area begins at the text's position, about (1315, 815), and 30 rows hold one
    // line of size 25. Bright pixels are counted instead of compared one by one, so the test does
    // not depend on exact letter shapes.
    for (unsigned y = 815; y < 845; ++y)
        for (unsigned x = 1315; x < 1500; ++x)
            if (picture.getPixel(x, y).r > 200) ++bright;
    EXPECT_GT(bright, 50) << "the typed line is not drawn";
}

}  // namespace

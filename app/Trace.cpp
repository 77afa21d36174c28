/*
 * Takes a snapshot of the running game as one JSON object, reading the state that the scene, menu,
 * player, enemy, money and HUD modules hold. BuildFrameTrace is the entry point: it puts the
 * flags, hero and save helpers' objects under keys of their own, but merges the settings and game
 * fields into the top level. Recordings keep a digest of this object's JSON text, so renaming,
 * adding or retyping a field makes older recordings diverge on replay.
 */
#include "app/Trace.hpp"

#include "app/App.hpp"
#include "app/Events.hpp"
#include "app/Game.hpp"
#include "core/Sound.hpp"
#include "enemies/Enemies.hpp"
#include "hud/BossBars.hpp"
#include "hud/Hud.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "ui/Credits.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"

namespace app {

namespace {

// showHitboxes is a separate global in core, not a member of OverlayFlags, yet it is reported
// beside the flags.
nlohmann::json FlagsTrace() {
    const core::OverlayFlags& f = core::overlayFlags;
    return {{"isGameFrozen", f.isGameFrozen},
            {"isPauseOpen", f.isPauseOpen},
            {"isConsoleOpen", f.isConsoleOpen},
            {"isCheckpointMenuOpen", f.isCheckpointMenuOpen},
            {"isBlacksmithMenuOpen", f.isBlacksmithMenuOpen},
            {"isMinimapOpen", f.isMinimapOpen},
            {"isShopOpen", f.isShopOpen},
            {"isPanelOpen", f.isPanelOpen},
            {"showHitboxes", core::showHitboxes}};
}

// The hero: feet point in world pixels, velocity in px per frame.
nlohmann::json HeroTrace() {
    // With no player loaded the result is JSON null, so the "hero" key is still there in such
    // frames. The check comes before GetPlayer.
    if (!player::IsPlayerLoaded()) return nullptr;
    player::Player& hero = player::GetPlayer();
    const sf::Vector2f position = hero.sprite.getPosition();
    const player::SensorFlags& c = hero.body.contacts;
    // Enums go out as plain integers, so reordering the states changes the trace. The contacts are
    // an array read by position: bottom, left, right, top. safePosition is likewise [x, y], not an
    // object.
    return {{"x", position.x},
            {"y", position.y},
            {"vx", hero.body.velocity.x},
            {"vy", hero.body.velocity.y},
            {"state", static_cast<int>(hero.body.state)},
            {"facing", player::GetPlayerFacing(hero)},
            {"contacts",
             {c[player::Sensor::SENSOR_BOTTOM], c[player::Sensor::SENSOR_LEFT], c[player::Sensor::SENSOR_RIGHT],
              c[player::Sensor::SENSOR_TOP]}},
            {"life", hero.life},
            {"potions", hero.potions},
            {"controlEnabled", hero.body.controlEnabled},
            {"safePosition", {hero.safePosition.x, hero.safePosition.y}},
            {"clouds", hero.cloud.clouds.size()},
            {"frame", player::GetPlayerFrameNumber(hero)},
            {"invulnerable", player::IsPlayerInvulnerable(hero)}};
}

// Unlike the hero, the save data is read without a check for a loaded player, so these fields
// appear in every frame.
nlohmann::json SaveTrace() {
    const player::SaveData& save = player::GetSaveData();
    return {{"checkpointID", save.checkpointID}, {"roomID", save.roomID},
            {"canDash", save.canDash},           {"canRun", save.canRun},
            {"CanCreatePlatform", save.CanCreatePlatform}, {"potionCount", save.potionCount},
            {"kingDefeated", save.kingDefeated},           {"goddessDefeated", save.goddessDefeated},
            {"weaponLevel", save.weaponLevel}};
}

nlohmann::json SettingsTrace() {
    // These keys are present whether or not the settings screen exists; settingsLoaded tells a
    // reader if the screen's own fields follow.
    nlohmann::json settings = {
        {"soundSettings",
         {{"masterVolume", core::soundSettings.masterVolume},
          {"musicVolume", core::soundSettings.musicVolume},
          {"soundsVolume", core::soundSettings.soundsVolume}}},
        {"keyBindings",
         {{"left", core::keyBindings.left},
          {"right", core::keyBindings.right},
          {"down", core::keyBindings.down},
          {"jump", core::keyBindings.jump},
          {"parry", core::keyBindings.parry},
          {"dash", core::keyBindings.dash},
          {"interact", core::keyBindings.interact},
          {"heal", core::keyBindings.heal},
          {"cloudCreation", core::keyBindings.cloudCreation}}},
        {"settingsPage", static_cast<int>(ui::GetSettingsPage())},
        {"settingsLoaded", ui::GetSettingsScreen() != nullptr},
    };
    if (const ui::SettingsScreen* screen = ui::GetSettingsScreen()) {
        // Pending changes are read off the indicator's colour: only an exact match with
        // sf::Color::Red counts, so giving the indicator another shade would turn this false.
        settings["changesPending"] = screen->changesIndicator.getFillColor() == sf::Color::Red;
        settings["waitingForKey"] = ui::IsWaitingForKey();
        // Made an array explicitly, so a screen without sliders gives [] and not null.
        nlohmann::json sliders = nlohmann::json::array();
        for (const core::Slider& slider : screen->sliders) sliders.push_back(slider.value);
        settings["sliders"] = sliders;
    }
    return settings;
}

}  // namespace

nlohmann::json BuildFrameTrace(int frame, const AppWindow& app) {
    nlohmann::json trace;
    trace["frame"] = frame;
    trace["scene"] = static_cast<int>(GetSceneState());
    trace["menuScreen"] = static_cast<int>(ui::menuScreen);
    trace["selected"] = ui::GetMenuSelected();
    trace["flags"] = FlagsTrace();
    // A null window is allowed: the && stops before isOpen, and the entry reads open false, width
    // 0 and height 0, with the style still reported.
    trace["window"] = {{"open", app.window && app.window->isOpen()}, {"style", app.style},
                       {"width", app.window ? app.window->getSize().x : 0u},
                       {"height", app.window ? app.window->getSize().y : 0u}};
    // update copies the keys into the top level and overwrites equal ones, so a settings key must
    // not share a name with a field set above, such as "scene" or "flags".
    trace.update(SettingsTrace());
    trace["sounds"] = core::GetStartedSounds();  // every pool started this frame, oldest first
    // game-scene modules add their fields below
    trace["hero"] = HeroTrace();
    trace["save"] = SaveTrace();
    trace["enemies"] = enemies::TraceEnemies();
    trace["money"] = objects::GetMoney().money;
    trace["displayedMoney"] = objects::GetMoney().displayedMoney;
    trace["lastReward"] = objects::GetMoney().lastReward;
    trace["coinCount"] = objects::GetCoinCount();
    trace["hudShownLife"] = hud::GetShownLife();
    trace["hudDamageFlash"] = hud::IsDamageFlashing();
    trace["bossBars"] = hud::TraceBossBars();
    // Merged late, so a key here that equals an earlier one, say "money", would replace it
    // silently.
    trace.update(GameTrace());  // roomId, view, camera, fade, room switch, respawn
    // the run's figures on the credits after the ending (null on the menu's own credits)
    if (const auto shown = ui::GetCreditsStatistics())
        trace["creditsStats"] = {{"playTime", shown->playTime},
                                 {"deaths", shown->deaths},
                                 {"coinsCollected", shown->coinsCollected}};
    else
        trace["creditsStats"] = nullptr;
    return trace;
}

}  // namespace app

/*
 * Places a room's checkpoint statues, answers the interact press and runs the menu a statue opens.
 * Textures have to be loaded before the statues are built, because the sprites are made from the
 * two pictures held in statueModule. A press saves, heals and opens the menu; from then on the
 * optional menu object is the state that input, update and drawing share. Input mostly changes the
 * selection or raises isClosing and isTeleportRequested, while SAVE writes at once.
 * UpdateCheckpointMenu acts on those flags at its next run, destroys the menu and clears the
 * caller's flag.
 */
#include "objects/Statues.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "core/SceneFlags.hpp"
#include "core/SoundBank.hpp"
#include "objects/Chests.hpp"
#include "core/Tween.hpp"
#include "player/Player.hpp"
#include "objects/Coins.hpp"
#include "player/Save.hpp"

namespace objects {

// Calling an empty std::function throws, so the callers below test each hook before they run it.
InteractionHooks interactionHooks;

namespace {

// Indexed by the numeric value of world::Biome. Both path tables must keep that order and the same
// length, since LoadStatueTextures checks its index against this one alone.
constexpr const char* kStatuePaths[] = {
    "Assets/Sprites/Objects/Checkpoint/Forest-Statue.png",
    "Assets/Sprites/Objects/Checkpoint/City-Statue.png",
};
constexpr const char* kOutlinePaths[] = {
    "Assets/Sprites/Objects/Checkpoint/Forest-StatueOutline.png",
    "Assets/Sprites/Objects/Checkpoint/City-StatueOutline.png",
};
const sf::Vector2f kBottomCentre{0.5f, 1.f};
constexpr const char* kButtonLabels[kCheckpointButtonCount] = {"TELEPORT", "SAVE", "LEAVE"};
constexpr int kLastButton = kCheckpointButtonCount - 1;
// Full width and no height: the menu unfolds downwards and upwards from a line, and folds back to
// it.
const sf::Vector2f kFlat{1.f, 0.f};
const sf::Vector2f kFull{1.f, 1.f};
const sf::Vector2f kCentred{0.5f, 0.5f};
constexpr float kSavedOutline = 2.f;  // px
const sf::Color kSavedColour{242, 205, 120};  // the statues' warm gold
constexpr float kOpaqueAlpha = 255.f;

// An sf::Sprite keeps a bare pointer to its texture, so the two textures must outlive the statues
// drawn with them.
struct StatueModule {
    std::unique_ptr<sf::Texture> statueTexture;
    std::unique_ptr<sf::Texture> outlineTexture;
    std::vector<CheckpointStatue> statues;
};

StatueModule statueModule;
// Empty means no menu. A reference into it dies with reset() or emplace(), so code holding one
// must return after destroying the menu.
std::optional<CheckpointMenu> menu;

// A finished tween keeps its elapsed time. Without this reset the fold would start from the spent
// scaleTween of the opening.
void ResetMenuTweens(CheckpointMenu& m)
{
    m.scaleTween = {};
    m.slideTweens = {};
}

// Button 0's rectangle scale drives every other piece while the menu grows
// or folds.
void CopyLeadScale(CheckpointMenu& m)
{
    const sf::Vector2f scale = m.buttons[0].shape.getScale();
    m.buttons[0].text.setScale(scale);
    for (int i = 1; i < kCheckpointButtonCount; ++i) {
        m.buttons[static_cast<std::size_t>(i)].shape.setScale(scale);
        m.buttons[static_cast<std::size_t>(i)].text.setScale(scale);
    }
}

// Two stages: button 0 grows with the others stacked on it at the same scale, then buttons 1 and 2
// slide down to 65 and 130 px below the origin.
void AnimateCheckpointMenuOpening(CheckpointMenu& m, float dt)
{
    // The slides begin on the frame after the growth has finished.
    const bool grown = m.scaleTween.isStarted && m.scaleTween.elapsed >= m.scaleTween.duration;
    core::TweenShapeScale(m.buttons[0].shape, kMenuTweenDuration, kFull, dt, m.scaleTween);
    CopyLeadScale(m);
    if (!grown) {
        return;
    }
    for (int i = 1; i < kCheckpointButtonCount; ++i) {
        core::Button& button = m.buttons[static_cast<std::size_t>(i)];
        const sf::Vector2f target{m.origin.x, m.origin.y + kMenuButtonSpacing * static_cast<float>(i)};
        const float progress = core::TweenPosition(button.shape, target, kMenuTweenDuration, core::EASE_CUBIC_IN_OUT, dt,
                                             m.slideTweens[static_cast<std::size_t>(i - 1)]);
        button.text.setPosition(button.shape.getPosition());
        // Both slides start on the same frame with the same duration and dt, so button 1 can speak
        // for both. The loop still goes on to button 2, which gets its last step before the tweens
        // are reset.
        if (i == 1 && progress >= 1.f) {
            m.isOpening = false;
        }
    }
    if (!m.isOpening) {
        ResetMenuTweens(m);
    }
}

// Position and opacity are both derived from the time left. With 0.4 s left, 1.2 s have been
// shown: the line has climbed 40 * 1.2 / 1.6 = 30 px and its alpha is 0.4 / 0.5 = 0.8 of full.
// Above 0.5 s left the min() holds it opaque.
void UpdateSavedConfirmation(CheckpointMenu& m, float dt)
{
    if (m.savedTimeLeft <= 0.f) {
        return;
    }
    m.savedTimeLeft = std::max(0.f, m.savedTimeLeft - dt);
    const float shown = kSavedShowDuration - m.savedTimeLeft;
    m.savedText.setPosition(m.origin + kSavedOffset - sf::Vector2f{0.f, kSavedRise * shown / kSavedShowDuration});
    const float alpha = std::min(1.f, m.savedTimeLeft / kSavedFadeDuration);
    sf::Color colour = kSavedColour;
    colour.a = static_cast<sf::Uint8>(alpha * kOpaqueAlpha);
    m.savedText.setFillColor(colour);
    sf::Color outline = sf::Color::Black;
    outline.a = colour.a;
    m.savedText.setOutlineColor(outline);
}

// Pressing SAVE again while the line still shows restarts its 1.6 s. The update with dt 0 puts the
// text at its starting place, opaque, so the next draw doesn't show the transparent colour it was
// created with.
void SaveAtMenu(CheckpointMenu& m)
{
    player::WriteCheckpointSave(m.checkpointId, world::room ? world::room->roomId : 0, GetMoney().money);
    m.savedTimeLeft = kSavedShowDuration;
    m.savedText.setOutlineThickness(kSavedOutline);
    UpdateSavedConfirmation(m, 0.f);
}

// Saving and healing happen on each press in the trigger, even with the menu or console open;
// those two flags hold back just the menu. Outside a room the save gets room id 0.
void CheckpointStep(const world::Trigger& trigger, player::Player& hero, core::OverlayFlags& flags)
{
    std::printf("OUI !");
    const int roomId = world::room ? world::room->roomId : 0;
    // The respawn point lives in the save record; the writer keeps it even
    // when the file cannot be written.
    player::WriteCheckpointSave(trigger.value, roomId, GetMoney().money);
    core::PlayEffect(core::Effect::STATUE_SAVE);
    hero.life = kLifeRefill;
    if (!flags.isCheckpointMenuOpen && !flags.isConsoleOpen) {
        OpenCheckpointMenu(trigger.value, flags.isCheckpointMenuOpen, hero);
    }
}

// Dereferences world::room unchecked: the caller must have made sure a room is loaded. The zone
// pointer is tested before its bounds are read.
void BlacksmithStep(const sf::FloatRect& box, core::OverlayFlags& flags)
{
    const world::Room& room = *world::room;
    if (room.hasBlacksmith && room.blacksmithZone && room.blacksmithZone->getGlobalBounds().intersects(box) &&
        !flags.isBlacksmithMenuOpen && !flags.isConsoleOpen && interactionHooks.openBlacksmithMenu) {
        interactionHooks.openBlacksmithMenu();
    }
}

}  // namespace

// ---- statues ----

void LoadStatueTextures(world::Biome biome)
{
    const int index = static_cast<int>(biome);
    // A biome outside the table leaves the current textures in place.
    if (index < 0 || index >= static_cast<int>(std::size(kStatuePaths))) {
        return;
    }
    statueModule.statueTexture = core::LoadTexture(world::assetRoot + kStatuePaths[index]);
    statueModule.outlineTexture = core::LoadTexture(world::assetRoot + kOutlinePaths[index]);
}

// Appends, so the statue's number is its place in the list. Growing the vector may move the
// earlier statues, and a reference from GetStatue doesn't survive that.
void AddCheckpointStatue(sf::Vector2f position)
{
    CheckpointStatue* grown = nullptr;
    try {
        grown = &statueModule.statues.emplace_back();
    } catch (const std::bad_alloc&) {
        // The statues made after this one then stand one number lower.
        std::fprintf(stderr, "Erreur realloc dans AddCheckpointStatue\n");
        return;
    }
    CheckpointStatue& statue = *grown;
    const sf::Vector2f scale{kStatueScale, kStatueScale};
    core::CreateSprite(statue.sprite, statueModule.statueTexture.get(), position, {}, kBottomCentre, scale);
    core::CreateSprite(statue.outline, statueModule.outlineTexture.get(), position, {}, kBottomCentre, scale);
    // A missing picture leaves the sprite blank, but the statue still stands there.
    statue.sprite.setPosition(position);
    statue.outline.setPosition(position);
    statue.isPlayerNear = false;
}

void DestroyCheckpointStatues()
{
    // Statues go before the textures their sprites point to.
    statueModule.statues.clear();
    statueModule.statueTexture.reset();
    statueModule.outlineTexture.reset();
}

// Statue numbers must equal checkpoint numbers, because triggers find their statue by value. A
// checkpoint the map lacks therefore still gets a statue, at 0, 0, rather than being skipped,
// which would shift the later ones. The list has to be empty beforehand for the numbers to match.
void BuildCheckpointStatues(const world::Room& room)
{
    if (room.roomId == kRoomWithoutStatues) {
        return;
    }
    const int count = static_cast<int>(room.checkpointSpawns.size());
    for (int i = 0; i < count; ++i) {
        const world::CheckpointSpawn* spawn = world::FindCheckpointSpawn(room, i);
        AddCheckpointStatue(spawn != nullptr ? spawn->position : sf::Vector2f{0.f, 0.f});
    }
}

int GetStatueCount() { return static_cast<int>(statueModule.statues.size()); }

// An index outside the list throws std::out_of_range.
const CheckpointStatue& GetStatue(int index) { return statueModule.statues.at(static_cast<std::size_t>(index)); }

void DrawCheckpointStatues(sf::RenderTarget& target)
{
    for (const CheckpointStatue& statue : statueModule.statues) {
        if (statue.isPlayerNear) {
            target.draw(statue.outline);
        }
        target.draw(statue.sprite);
    }
}

// ---- interaction ----

void UpdateInteractionHighlights()
{
    if (player::IsPlayerLoaded()) {
        UpdateInteractionHighlights(player::GetPlayer());
    }
}

void UpdateInteractionHighlights(player::Player& hero)
{
    if (!world::room) {
        return;
    }
    const sf::FloatRect box = player::GetPlayerHitBoxBounds(hero);
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name != kInteractionSpawnName) {
            continue;
        }
        // A trigger may name a checkpoint without a statue, as in the room where none are built;
        // the range test keeps it from indexing past the list.
        if (trigger.value < 0 || trigger.value >= GetStatueCount()) {
            continue;
        }
        // Assigned rather than only set to true, so the outline goes out again once the hero
        // leaves the trigger.
        statueModule.statues[static_cast<std::size_t>(trigger.value)].isPlayerNear =
            trigger.shape.getGlobalBounds().intersects(box);
    }
    if (interactionHooks.leverHighlights) {
        interactionHooks.leverHighlights(box);
    }
    UpdateChestHighlights(box);
}

void HandleInteraction()
{
    if (player::IsPlayerLoaded()) {
        HandleInteraction(player::GetPlayer(), core::overlayFlags);
    }
}

void HandleInteraction(player::Player& hero, core::OverlayFlags& flags)
{
    if (!world::room || !hero.body.contacts[player::Sensor::SENSOR_BOTTOM]) {
        return;
    }
    const sf::FloatRect box = player::GetPlayerHitBoxBounds(hero);
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name == kInteractionSpawnName && trigger.shape.getGlobalBounds().intersects(box)) {
            CheckpointStep(trigger, hero, flags);
        }
        BlacksmithStep(box, flags);
    }
    if (interactionHooks.leverStep) {
        interactionHooks.leverStep(box);
    }
    OpenChests(box);
}

// ---- checkpoint menu ----

const CheckpointMenu* GetCheckpointMenu() { return menu ? &*menu : nullptr; }

bool IsCheckpointMenuOnScreen() { return menu.has_value(); }

// Replaces a menu that already exists. A statue at (1000, 900) gives the origin (1280, 535), where
// all three buttons are stacked until they slide apart, and puts the saved line at (1280, 465).
// The hero's control is only taken here: the update that later clears the flag doesn't touch
// controlEnabled.
void OpenCheckpointMenu(int checkpointId, bool& isCheckpointMenuOpen, player::Player& hero)
{
    CheckpointMenu& m = menu.emplace();
    m.isOpening = true;
    m.isClosing = false;
    const world::CheckpointSpawn* spawn = world::room ? world::FindCheckpointSpawn(*world::room, checkpointId) : nullptr;
    m.anchor = spawn != nullptr ? spawn->position : sf::Vector2f{0.f, 0.f};
    m.origin = m.anchor + kCheckpointMenuOffset;
    m.buttonTexture = core::LoadTexture(world::assetRoot + kMenuButtonTexturePath);
    m.font = core::LoadFont(world::assetRoot + kMenuFontPath);
    for (int i = 0; i < kCheckpointButtonCount; ++i) {
        core::Button& button = m.buttons[static_cast<std::size_t>(i)];
        core::CreateButton(button, kMenuButtonSize, m.font.get(), kButtonLabels[i], kMenuCharacterSize,
                           sf::Color::White, sf::Color::White, m.origin);
        // Without a picture the button stays a plain white rectangle and still works.
        if (m.buttonTexture) {
            button.shape.setTexture(m.buttonTexture.get(), true);
        }
        button.shape.setScale(kFlat);
        button.text.setScale(kFlat);
    }
    m.selected = 0;
    m.checkpointId = checkpointId;
    core::CreateText(m.savedText, m.font.get(), kSavedText, m.origin + kSavedOffset, kSavedCharacterSize,
                     kCentred, sf::Color::Transparent);
    isCheckpointMenuOpen = true;
    hero.body.controlEnabled = false;
}

// Teleport comes first, then the opening, then the fold. A close request made during the opening
// waits until the opening is done, since isOpening is tested before isClosing.
void UpdateCheckpointMenu(float dt, sf::Vector2f heroPosition, bool& isCheckpointMenuOpen)
{
    if (!menu) {
        isCheckpointMenuOpen = false;
        return;
    }
    CheckpointMenu& m = *menu;
    if (m.isTeleportRequested) {
        // The map replaces the menu; after a teleport or closing the map the
        // hero is free, with no menu left to fold.
        menu.reset();
        // The flag drops before the hook runs, so whatever the hook opens finds the menu already
        // gone.
        isCheckpointMenuOpen = false;
        if (interactionHooks.openTeleportMap) {
            interactionHooks.openTeleportMap();
        }
        return;
    }
    UpdateSavedConfirmation(m, dt);
    // Selection snaps the rectangle to 1.2 and back to 1 without a tween; the label keeps its
    // size. It is skipped while a tween runs, as it would fight the scale being animated.
    if (!m.isOpening && !m.isClosing) {
        for (int i = 0; i < kCheckpointButtonCount; ++i) {
            sf::RectangleShape& shape = m.buttons[static_cast<std::size_t>(i)].shape;
            if (i != m.selected && shape.getScale().x > 1.f) {
                shape.setScale(kFull);
            } else if (i == m.selected && shape.getScale().x < kSelectedButtonScale) {
                shape.setScale(kSelectedButtonScale, kSelectedButtonScale);
            }
        }
    }
    if (m.isOpening) {
        AnimateCheckpointMenuOpening(m, dt);
    } else if (m.isClosing) {
        // The fold starts from button 0's current scale, 1.2 if it was selected, and CopyLeadScale
        // brings the other pieces to that same scale.
        const bool folded = core::TweenShapeScale(m.buttons[0].shape, kMenuTweenDuration, kFlat, dt, m.scaleTween);
        CopyLeadScale(m);
        if (folded) {
            // Buttons, font and the button face all go with the menu.
            menu.reset();
            isCheckpointMenuOpen = false;
            // m now refers to a destroyed menu, and the distance test below would read it.
            return;
        }
    } else {
        ResetMenuTweens(m);
    }
    // Sideways distance only: for a statue at x 1000, a hero at 1200 keeps the menu and one at
    // 1201 closes it. Coming back doesn't cancel the fold, as isClosing is not lowered again.
    if (std::fabs(static_cast<double>(m.anchor.x) - static_cast<double>(heroPosition.x)) >
        static_cast<double>(kMenuCloseDistance)) {
        m.isClosing = true;
    }
}

void RequestCheckpointMenuClose()
{
    if (menu) {
        menu->isClosing = true;
    }
}

// Leaving the buttons clears the hover but keeps the last selection, so the pad carries on from
// there. Where buttons overlap, as they do before the slide, the last one under the pointer is
// selected.
void OnCheckpointMouseMoved(sf::Vector2f worldPoint)
{
    if (!menu) {
        return;
    }
    for (int i = 0; i < kCheckpointButtonCount; ++i) {
        core::Button& button = menu->buttons[static_cast<std::size_t>(i)];
        button.isHovered = core::UpdateButtonHover(worldPoint, button);
        if (button.isHovered) {
            menu->selected = i;
        }
    }
}

// Shared by mouse and pad. TELEPORT and SAVE are ignored once the menu is folding; an index
// outside 0..2 does nothing.
void ActivateCheckpointButton(int index)
{
    switch (static_cast<CheckpointButton>(index)) {
    case CheckpointButton::TELEPORT:
        std::printf("TP Pressed\n");
        if (menu && !menu->isClosing) {
            // Only a request: the menu has to survive this call, because the click loop is still
            // walking its buttons.
            menu->isTeleportRequested = true;
        }
        break;
    case CheckpointButton::SAVE:
        std::printf("REST Pressed\n");
        if (menu && !menu->isClosing) {
            SaveAtMenu(*menu);
        }
        break;
    case CheckpointButton::LEAVE:
        RequestCheckpointMenuClose();
        break;
    }
}

// Goes by the hover stored at the last mouse move, not by where the click landed.
void OnCheckpointLeftClick()
{
    if (!menu) {
        return;
    }
    for (int i = 0; i < kCheckpointButtonCount; ++i) {
        if (menu && menu->buttons[static_cast<std::size_t>(i)].isHovered) {
            ActivateCheckpointButton(i);
        }
    }
}

void OnCheckpointPadConfirm()
{
    if (menu) {
        ActivateCheckpointButton(menu->selected);
    }
}

// Negative is down the list. One call moves one step and stops at either end without wrapping.
void OnCheckpointPadMoved(float position)
{
    if (!menu) {
        return;
    }
    if (position < 0.f && menu->selected < kLastButton) {
        ++menu->selected;
    } else if (position > 0.f && menu->selected > 0) {
        --menu->selected;
    }
}

void DrawCheckpointMenu(sf::RenderTarget& target)
{
    if (!menu) {
        return;
    }
    for (const core::Button& button : menu->buttons) {
        target.draw(button.shape);
        target.draw(button.text);
    }
    if (menu->savedTimeLeft > 0.f) {
        target.draw(menu->savedText);
    }
}

void DestroyCheckpointMenu() { menu.reset(); }

// Takes the view as unrotated and the window as kDesignWidth pixels wide. With a design width of
// 1920 and a view 960 wide, k is 0.5, so pixel (100, 40) lies 50 right of and 20 below the view's
// top left corner.
sf::Vector2f WindowPixelToWorld(const sf::View& view, sf::Vector2i pixel)
{
    const float k = view.getSize().x / core::kDesignWidth;
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.f;
    return {topLeft.x + static_cast<float>(pixel.x) * k, topLeft.y + static_cast<float>(pixel.y) * k};
}

}  // namespace objects

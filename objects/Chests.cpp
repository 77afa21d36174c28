/*
 * Runs a chest from room load to ability grant. Chests are built from the room's spawns, an
 * interact press inside a chest trigger opens them, and the per-frame update then moves the
 * released item until it reaches the hero and calls ShowAbilityPanel. That call fills the panel,
 * raises the game's open flag, grants the ability and writes the save; UpdateAbilityPanel then
 * plays the fades and lowers the flag. Chests and panel live in two separate file-level objects,
 * because chests are rebuilt with each room while the panel stays. Sprites and texts hold bare
 * pointers to textures and fonts, which sets the order of teardown.
 */
#include "objects/Chests.hpp"

#include <cstdio>
#include <new>
#include <vector>

#include "core/Fatal.hpp"
#include "core/KeyNames.hpp"
#include "core/SoundBank.hpp"
#include "objects/Coins.hpp"
#include "player/Save.hpp"
#include "core/Settings.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace objects {

namespace {

const sf::Vector2i kChestFrameSize{37, 29};
// The clip constants index Chest::clips and are the values stored in Chest::currentClip.
constexpr int kClosedClip = 0;
constexpr int kOpeningClip = 1;
constexpr int kClosedFrameRate = 1;
const sf::Vector2f kCentre{0.5f, 0.5f};
const sf::Vector2f kTopLeft{0.f, 0.f};
const sf::Vector2f kBottomRight{1.f, 1.f};
const sf::Color kPanelShown{255, 255, 255, 255};
const sf::Color kPanelHidden{255, 255, 255, 0};
// Black at zero alpha, equal to sf::Color::Transparent, the colour the texts start with. Icon and
// texts can therefore share one fade colour without a jump on the first frame.
const sf::Color kIconHidden{0, 0, 0, 0};

struct AbilityInfo {
    const char* pickupPath;
    const char* iconPath;
    float iconScale;
    const char* title;
    const char* description;  // the bound key's name follows
};

// "RT" and "LT" name the pad's triggers. The cloud text has two blanks after
// "Press :" and the dash text a blank before its line breaks: both as shown.
constexpr AbilityInfo kAbilities[kAbilityCount] = {
    {"Assets/Sprites/Objects/PlayerCapacity/Boot.png", "Assets/Sprites/ExplanationHUD/BOTTE.png", 4.f, "Dash",
     "Quickly cover a short distance \n\n\nPress : RT / "},
    {"Assets/Sprites/Objects/PlayerCapacity/WingBoot.png", "Assets/Sprites/ExplanationHUD/BOTTE AILESRecovered.png",
     4.f, "Run", "Run right after performing a dash.\n\n\nMaintain : RT / "},
    {"Assets/Sprites/Objects/PlayerCapacity/Cloud.png", "Assets/Sprites/Shop/AttackUp.png", 3.5f, "Cloud Creation",
     "Create a small cloud while in the air.\n\n\nPress :  LT / "},
};

// Pad button 0 is the pad's "A", named like the triggers above.
constexpr const char* kPanelCloseHint = "Close : A / ";

// Guards each index into kAbilities. A spawn's ability number is copied into the chest unchecked,
// so the range is tested at the point of use.
bool IsAbility(int ability) { return ability >= 0 && ability < kAbilityCount; }

// One closed or opening picture and one outline serve all chests of the room. The list is declared
// last, so it is destroyed first, before the textures its sprites point to.
struct ChestModule {
    std::unique_ptr<sf::Texture> chestTexture;
    std::unique_ptr<sf::Texture> outlineTexture;
    std::vector<Chest> chests;
};

ChestModule chestModule;
// Empty until CreateAbilityPanel runs; the panel functions test it before they touch a member.
std::optional<AbilityPanel> panel;

void PlacePanelCanvas(AbilityPanel& p)
{
    // Stretched over the view like the HUD, so it keeps its size on screen in
    // rooms whose view is smaller than 1920 x 1080.
    const sf::View& view = world::camera.view;
    // Width ratio of the current view to the design width: a view 1280 wide against 1920 gives
    // about 0.667. The height uses the same ratio, with a minus sign that flips the canvas picture
    // vertically.
    const float k = view.getSize().x / core::kDesignWidth;
    p.canvas.sprite.setPosition(view.getCenter());
    p.canvas.sprite.setScale(k, -k);
}

void SetTextColors(AbilityPanel& p, sf::Color color)
{
    p.title.setFillColor(color);
    p.description.setFillColor(color);
    p.closeHint.setFillColor(color);
}

}  // namespace

// ---- chests ----

void CreateChests()
{
    // The old chests go first, since their sprites still point at the textures the next two lines
    // replace. With no room loaded the list simply stays empty.
    chestModule.chests.clear();
    chestModule.chestTexture = core::LoadTexture(world::assetRoot + kChestTexturePath);
    chestModule.outlineTexture = core::LoadTexture(world::assetRoot + kChestOutlinePath);
    if (!world::room) {
        return;
    }
    const std::vector<world::ChestSpawn>& spawns = world::room->chestSpawns;
    // Sized once: the pickups' sprites point at textures the chests own, and
    // nothing is added to the list afterwards.
    try {
        chestModule.chests.resize(spawns.size());
    } catch (const std::bad_alloc&) {
        core::FatalExit("Chest list alloc failed !\n");
    }
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const world::ChestSpawn& spawn = spawns[i];
        Chest& chest = chestModule.chests[i];
        // A negative x scale mirrors the chest. The origin's x of 18.5 is half the 37 px frame, so
        // both directions cover the same ground around the spawn point.
        const sf::Vector2f scale{spawn.isRight ? kChestScale : -kChestScale, kChestScale};
        core::CreateSprite(chest.sprite, chestModule.chestTexture.get(), spawn.position, kChestClosedFrame, {0.f, 0.f},
                           scale);
        // The origin is given in frame pixels and replaces the zero factor passed above. With it
        // the spawn position marks the chest's base rather than its top-left corner.
        chest.sprite.setOrigin(kChestOrigin);
        chest.sprite.setPosition(spawn.position);  // also without its picture
        chest.sprite.setScale(scale);
        chest.clips[kClosedClip] =
            core::BuildClip(&chest.sprite, kChestFrameSize, {kChestClosedFrame.left, kChestClosedFrame.top}, 0, 1,
                            kClosedFrameRate, false);
        chest.clips[kOpeningClip] =
            core::BuildClip(&chest.sprite, kChestFrameSize, {kChestOpeningFrame.left, kChestOpeningFrame.top}, 0,
                            kChestOpeningFrameCount, kChestOpeningFrameRate, false);
        for (core::AnimClip& clip : chest.clips) {
            clip.sprite = nullptr;  // the chest's sprite is handed over on each update
            core::RestartClip(clip);
        }
        chest.currentClip = kClosedClip;
        core::CreateSprite(chest.outline, chestModule.outlineTexture.get(), spawn.position, {},
                           kChestOutlineOriginFactor, scale);
        chest.isOpen = false;
        chest.isPlayerNear = false;
        chest.ability = spawn.ability;
        chest.pickup.reset();
        chest.isPickupActive = false;
    }
}

void DestroyChests()
{
    chestModule.chests.clear();
    chestModule.chestTexture.reset();
    chestModule.outlineTexture.reset();
}

int GetChestCount() { return static_cast<int>(chestModule.chests.size()); }

// Throws std::out_of_range for a bad index; a negative one turns into a huge unsigned number and
// fails the same check. The reference lasts until the chest list is rebuilt or cleared.
Chest& GetChest(int index) { return chestModule.chests.at(static_cast<std::size_t>(index)); }

// Opened chests lose their outline here, on the next pass after OpenChests. In a room without a
// chest trigger the flags keep their value.
void UpdateChestHighlights(const sf::FloatRect& playerBox)
{
    if (!world::room) {
        return;
    }
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name != kChestTriggerName) {
            continue;
        }
        // The boxes must overlap by some area; edges that merely touch do not count.
        const bool inside = trigger.shape.getGlobalBounds().intersects(playerBox);
        for (Chest& chest : chestModule.chests) {
            chest.isPlayerNear = !chest.isOpen && inside;
        }
    }
}

void OpenChests(const sf::FloatRect& playerBox)
{
    if (!world::room) {
        return;
    }
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name != kChestTriggerName || !trigger.shape.getGlobalBounds().intersects(playerBox)) {
            continue;
        }
        for (Chest& chest : chestModule.chests) {
            // Makes opening a one-time event per room visit, also when the box meets two chest
            // triggers during one press.
            if (chest.isOpen) {
                continue;
            }
            chest.isOpen = true;
            core::PlayEffect(core::Effect::CHEST_OPEN);
            chest.currentClip = kOpeningClip;
            core::RestartClip(chest.clips[kOpeningClip]);
            const sf::Vector2f at = chest.sprite.getPosition();
            // Scaled height, used as the unit for the item's path: 29 px at scale 3 is 87 px, so
            // the item appears 43.5 px above the base and later rises to 130.5 px.
            const float height = chest.sprite.getGlobalBounds().height;
            chest.pickupTexture.reset();
            if (IsAbility(chest.ability)) {
                chest.pickupTexture = core::LoadTexture(world::assetRoot + kAbilities[chest.ability].pickupPath);
            } else {
                // An unknown ability still gets a pickup, without a texture. It makes the same
                // trip and still leads to ShowAbilityPanel.
                std::printf("\nerror function CreateSprite : no texture\n");
            }
            chest.pickup.emplace();
            core::CreateSprite(*chest.pickup, chest.pickupTexture.get(), {at.x, at.y - height * kPickupStartHeight},
                               {}, kCentre, {kPickupScale, kPickupScale});
            chest.pickup->setPosition(at.x, at.y - height * kPickupStartHeight);
            // Both tweens restart from zero, so the rise and the flight each run their full
            // duration.
            chest.riseTween = {};
            chest.flyTween = {};
            chest.isPickupActive = true;
        }
    }
}

// Plays the two stages in order, with no stage variable: progress below 1 in a tween ends the call
// early. It expects a valid index, as GetChest throws otherwise.
void UpdateAbilityPickup(int index, float dt, sf::Vector2f heroPosition)
{
    Chest& chest = GetChest(index);
    if (!chest.pickup) {
        chest.isPickupActive = false;
        return;
    }
    sf::Sprite& pickup = *chest.pickup;
    const sf::Vector2f at = chest.sprite.getPosition();
    const float chestHeight = chest.sprite.getGlobalBounds().height;
    // rise out of the chest
    const sf::Vector2f riseTarget{at.x, at.y - chestHeight * kPickupRiseHeight};
    // This call also runs on each frame of the flight, so the flight relies on a finished rise
    // tween still reporting 1 or more.
    if (core::TweenPosition(pickup, riseTarget, kPickupRiseDuration, core::EASE_CUBIC_OUT, dt, chest.riseTween) < 1.f) {
        return;
    }
    // fly into the hero, following it
    const sf::Vector2f flyTarget{heroPosition.x, heroPosition.y - pickup.getGlobalBounds().height * kPickupAimHeight};
    // The target is worked out anew from this frame's hero position, so the item homes in on a
    // moving hero.
    if (core::TweenPosition(pickup, flyTarget, kPickupFlyDuration, core::EASE_CUBIC_IN, dt, chest.flyTween) < 1.f) {
        return;
    }
    // arrival
    chest.pickup.reset();
    // Released after the sprite that pointed to it. Clearing the flag next stops UpdateChests from
    // calling back into a finished pickup.
    chest.pickupTexture.reset();
    chest.isPickupActive = false;
    core::PlayEffect(core::Effect::ABILITY_FANFARE);
    ShowAbilityPanel(chest.ability);
}

void UpdateChests(float dt, sf::Vector2f heroPosition)
{
    for (int i = 0; i < GetChestCount(); ++i) {
        Chest& chest = chestModule.chests[static_cast<std::size_t>(i)];
        core::UpdateAnimation(chest.clips[static_cast<std::size_t>(chest.currentClip)], chest.sprite, dt);
        // The opening clip stays current after the item has gone, so the active flag is what ends
        // the pickup's updates.
        if (chest.currentClip == kOpeningClip && chest.isPickupActive) {
            UpdateAbilityPickup(i, dt, heroPosition);
        }
    }
}

void DrawChests(sf::RenderTarget& target)
{
    for (const Chest& chest : chestModule.chests) {
        if (chest.isPlayerNear) {
            // Drawn before the chest, so the chest's picture covers the middle of the outline.
            target.draw(chest.outline);
        }
        target.draw(chest.sprite);
    }
}

void DrawChestPickups(sf::RenderTarget& target)
{
    for (const Chest& chest : chestModule.chests) {
        if (chest.pickup) {
            target.draw(*chest.pickup);
        }
    }
}

// ---- explanation panel ----

const char* AbilityTitle(int ability) { return IsAbility(ability) ? kAbilities[ability].title : ""; }

std::string AbilityDescription(int ability, const core::KeyBindings& bindings)
{
    if (!IsAbility(ability)) {
        return {};
    }
    // Running is done by holding the dash key, so both abilities name the dash binding; cloud
    // creation has its own.
    const int key = ability == ABILITY_CLOUD_CREATION ? bindings.cloudCreation : bindings.dash;
    return std::string(kAbilities[ability].description) + core::GetKeyName(key);
}

std::string AbilityPanelCloseHint(const core::KeyBindings& bindings)
{
    return std::string(kPanelCloseHint) + core::GetKeyName(bindings.jump);
}

// Replaces any earlier panel. The flag's pointer is kept, not copied from, so the flag must
// outlive the panel; null is accepted and means nobody is told.
void CreateAbilityPanel(bool* isPanelOpen)
{
    AbilityPanel& p = panel.emplace();
    core::CreateLazyScreenCanvas(p.canvas);  // made when a panel shows, freed when it has closed
    PlacePanelCanvas(p);
    p.baseTexture = core::LoadTexture(world::assetRoot + kPanelBasePath);
    core::CreateSprite(p.base, p.baseTexture.get(), {core::kDesignWidth * 0.5f, core::kDesignHeight * 0.5f}, {},
                       kCentre, {kPanelBaseScale, kPanelBaseScale});
    // Starts invisible, because DrawAbilityPanel draws the base whatever the fade state.
    p.base.setColor(kPanelHidden);
    p.font = core::LoadFont(world::assetRoot + kPanelFontPath);
    p.baseTween = {};
    p.iconTween = {};
    p.isPanelOpen = isPanelOpen;
}

void DestroyAbilityPanel() { panel.reset(); }

const AbilityPanel* GetAbilityPanel() { return panel ? &*panel : nullptr; }

// The grant and the save below run even when no panel exists; just the display depends on it.
void ShowAbilityPanel(int ability)
{
    if (panel) {
        AbilityPanel& p = *panel;
        p.iconTexture.reset();
        // Blank objects first, so that an unknown ability shows the bare base and not the previous
        // ability's icon and texts.
        p.icon = sf::Sprite();
        p.title = sf::Text();
        p.description = sf::Text();
        p.closeHint = sf::Text();
        if (IsAbility(ability)) {
            const AbilityInfo& info = kAbilities[ability];
            // The base's scaled bounds are the frame for the whole layout: the icon hangs from its
            // top-left, the close hint from its bottom-right.
            const sf::FloatRect base = p.base.getGlobalBounds();
            p.iconTexture = core::LoadTexture(world::assetRoot + info.iconPath);
            core::CreateSprite(p.icon, p.iconTexture.get(),
                               {base.left + kPanelIconOffset.x, base.top + kPanelIconOffset.y}, {}, kTopLeft,
                               {info.iconScale, info.iconScale});
            p.icon.setPosition(base.left + kPanelIconOffset.x, base.top + kPanelIconOffset.y);
            p.icon.setColor(kIconHidden);
            const sf::FloatRect icon = p.icon.getGlobalBounds();
            // Taken from the icon's scaled width, so the texts clear the icon whatever its picture
            // size or scale.
            const float textLeft = icon.left + icon.width + kPanelTextGap;
            core::CreateText(p.title, p.font.get(), info.title, {textLeft, icon.top}, kPanelTitleSize, kTopLeft,
                             sf::Color::Transparent);
            // Key names are read when the panel is filled; a binding changed later appears the
            // next time a panel is shown.
            core::CreateText(p.description, p.font.get(), AbilityDescription(ability, core::keyBindings),
                             {textLeft, icon.top + kPanelDescriptionDrop}, kPanelDescriptionSize, kTopLeft,
                             sf::Color::Transparent);
            core::CreateText(p.closeHint, p.font.get(), AbilityPanelCloseHint(core::keyBindings),
                             {base.left + base.width - kPanelHintMargin.x, base.top + base.height - kPanelHintMargin.y},
                             kPanelHintSize, kBottomRight, sf::Color::Transparent);
        }
        if (p.isPanelOpen != nullptr) {
            *p.isPanelOpen = true;
        }
        p.isFadingIn = true;
    }
    // grant and save
    player::AbilitiesData abilities = player::GetAbilities();
    // Works on a local copy that WriteSave receives. Flags are set and none is cleared, so
    // abilities already owned are kept, and an unknown number changes nothing but still saves.
    switch (ability) {
    case ABILITY_DASH: abilities.canDash = 1; break;
    case ABILITY_RUN: abilities.canRun = 1; break;
    case ABILITY_CLOUD_CREATION: abilities.CanCreatePlatform = 1; break;
    default: break;
    }
    // Must come before WriteSave, so the coin total in the save data is current. It takes the real
    // total, not the figure the counter is still ticking towards.
    player::GetSaveData().money = GetMoney().money;
    player::WriteSave(abilities);
}

void UpdateAbilityPanel(float dt)
{
    if (!panel) {
        return;
    }
    AbilityPanel& p = *panel;
    // Repeated each frame, so the panel follows the view if its centre or size changes.
    PlacePanelCanvas(p);
    // The fade-in is tested first, so a close requested during it waits in isFadingOut and starts
    // on the frame after the fade-in ends.
    if (p.isFadingIn) {
        sf::Color color;
        const bool done = core::TweenColor(p.base.getColor(), kPanelShown, kPanelFadeInDuration, core::EASE_CUBIC_IN_OUT,
                                     dt, p.baseTween, color);
        p.base.setColor(color);
        core::TweenColor(p.icon.getColor(), kPanelShown, kPanelFadeInDuration, core::EASE_CUBIC_IN_OUT, dt, p.iconTween,
                   color);
        p.icon.setColor(color);
        // The texts copy the icon's colour, not the base's: the base fades from transparent white,
        // while icon and texts fade from transparent black.
        SetTextColors(p, color);
        // Base and icon run with the same duration and time step, so the base's result stands for
        // both. Clearing the tweens lets the next fade start from zero.
        if (done) {
            p.isFadingIn = false;
            p.baseTween = {};
            p.iconTween = {};
        }
    } else if (p.isFadingOut) {
        sf::Color color;
        const bool done = core::TweenColor(p.base.getColor(), kPanelHidden, kPanelFadeOutDuration, core::EASE_CUBIC_IN_OUT,
                                     dt, p.baseTween, color);
        p.base.setColor(color);
        core::TweenColor(p.icon.getColor(), kPanelHidden, kPanelFadeOutDuration, core::EASE_CUBIC_IN_OUT, dt, p.iconTween,
                   color);
        p.icon.setColor(color);
        SetTextColors(p, color);
        if (done) {
            p.isFadingOut = false;
            p.baseTween = {};
            p.iconTween = {};
            // Lowered at the end of the fade-out, not at the request, so the game sees the panel
            // as open until it has vanished.
            if (p.isPanelOpen != nullptr) {
                *p.isPanelOpen = false;
            }
            core::ReleaseScreenCanvas(p.canvas);
        }
    }
}

// Leaves a mark and changes nothing on screen; UpdateAbilityPanel has to keep running for the
// fade-out to happen.
void RequestAbilityPanelClose()
{
    if (panel) {
        panel->isFadingOut = true;
    }
}

void DrawAbilityPanel(sf::RenderTarget& target)
{
    if (!panel) {
        return;
    }
    AbilityPanel& p = *panel;
    sf::RenderTexture* canvas = core::BeginScreenCanvas(p.canvas);
    // Without a canvas the panel is skipped for this frame, while its fades and flag go on in
    // UpdateAbilityPanel.
    if (canvas == nullptr) {
        return;
    }
    // The base goes first, as the icon and texts lie on top of it. All five use design
    // coordinates; the canvas sprite's scale fits them to the view.
    canvas->draw(p.base);
    canvas->draw(p.icon);
    canvas->draw(p.title);
    canvas->draw(p.description);
    canvas->draw(p.closeHint);
    core::DrawScreenCanvas(p.canvas, target);
}

}  // namespace objects

/*
 * Teaches the controls in the tutorial room, one hint at a time, on a plate near the bottom of the
 * screen. UpdateTutorial has ChooseTutorialHint pick the hint from the room, the hero's walk and
 * the nearest enemy's distance, then fades the plate and rebuilds its text; DrawTutorial shows
 * what the last update left. Both do nothing until LoadTutorial has filled the shared state. The
 * lesson only moves forward, from walking to attacking to parrying to done, though steps may be
 * skipped.
 */
#include "hud/Tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Factories.hpp"
#include "core/KeyNames.hpp"
#include "core/Letterbox.hpp"

namespace hud {

namespace {

constexpr const char* kTutorialFontPath = "Assets/Fonts/alagard.ttf";
constexpr unsigned kTextSize = 40;                // px, design space
constexpr float kPlateWidth = 1240.f;             // px
constexpr float kPlateHeight = 132.f;             // px
constexpr float kPlateBottomMargin = 96.f;        // px from the bottom of the screen
constexpr float kTextLineSpacing = 1.15f;
const sf::Color kPlateColor{14, 10, 20, 200};
const sf::Color kPlateEdgeColor{189, 138, 44, 230};  // the HUD's gold
const sf::Color kTextColor{255, 240, 200};
constexpr float kPlateEdgeThickness = 3.f;        // px

struct TutorialState {
    std::unique_ptr<sf::Font> font;
    sf::Text text;
    sf::RectangleShape plate;
    sf::Vector2f start{0.f, 0.f};
    // Fed back into ChooseTutorialHint on the next update, so the lesson can move on while the
    // plate is still fading out an older hint.
    TutorialHint hint = TutorialHint::NONE;       // the one chosen this frame
    TutorialHint shownHint = TutorialHint::NONE;  // the one on the plate (fading out after a change)
    float opacity = 0.f;                          // 0..1
};

std::optional<TutorialState> tutorial;

std::string Key(int code) { return core::GetKeyName(code); }

}  // namespace

TutorialHint ChooseTutorialHint(const TutorialView& view, sf::Vector2f start, TutorialHint shown) {
    // leaving the first room ends the lesson: a player who comes back has learnt it
    if (shown == TutorialHint::DONE || view.roomId != kTutorialRoom) return TutorialHint::DONE;
    const bool enemyNear = view.nearestEnemyDistance && *view.nearestEnemyDistance <= kTutorialParryDistance;
    if (shown == TutorialHint::PARRY || enemyNear) {
        // Once reached, the parry hint stays even if the enemy backs off; it ends when there is no
        // nearest enemy at all.
        return view.nearestEnemyDistance ? TutorialHint::PARRY : TutorialHint::DONE;
    }
    const float walked = std::fabs(view.heroPosition.x - start.x);
    // Walking either way counts, and a hero who returns to the start keeps the attack hint.
    if (shown == TutorialHint::ATTACK || walked >= kTutorialSetOutDistance) return TutorialHint::ATTACK;
    return TutorialHint::MOVE;
}

std::string TutorialHintText(TutorialHint hint, const TutorialKeys& keys) {
    switch (hint) {
        case TutorialHint::MOVE:
            return Key(keys.left) + " / " + Key(keys.right) + "  walk        " + Key(keys.jump) +
                   "  jump (hold it to jump higher)";
        case TutorialHint::ATTACK:
            return "Left mouse  strike (press again for the next blow)\nRight mouse  hold for a heavy blow, in the air a jump strike";
        case TutorialHint::PARRY:
            return Key(keys.parry) + "  parry: press it just as a blow comes\nto turn it back and leave the foe open";
        case TutorialHint::NONE:
        case TutorialHint::DONE: break;
    }
    return {};
}

void LoadTutorial(sf::Vector2f start) {
    tutorial.emplace();
    tutorial->start = start;
    tutorial->font = core::LoadFont(kTutorialFontPath);
    tutorial->plate.setSize({kPlateWidth, kPlateHeight});
    // The origin is the middle of the bottom edge, so the plate's position names that point; the
    // text is centred half a plate height above it.
    tutorial->plate.setOrigin(kPlateWidth / 2.f, kPlateHeight);
    tutorial->plate.setPosition(core::kDesignWidth / 2.f, core::kDesignHeight - kPlateBottomMargin);
    tutorial->plate.setOutlineThickness(kPlateEdgeThickness);
}

void CleanupTutorial() { tutorial.reset(); }

void UpdateTutorial(const TutorialView& view, const TutorialKeys& keys, float dt) {
    if (!tutorial) return;
    TutorialState& t = *tutorial;
    t.hint = ChooseTutorialHint(view, t.start, t.hint);
    // a new hint waits until the old one has faded out
    if (t.hint != t.shownHint) {
        // While this fades, the return below leaves the old text standing. After a load the
        // opacity is 0, so the first hint takes over at once and fades in from the next update.
        t.opacity = std::max(0.f, t.opacity - kTutorialFadeRate * dt);
        if (t.opacity > 0.f) return;
        t.shownHint = t.hint;
    } else if (t.hint != TutorialHint::NONE) {
        t.opacity = std::min(1.f, t.opacity + kTutorialFadeRate * dt);
    }
    if (t.shownHint == TutorialHint::NONE || t.shownHint == TutorialHint::DONE) return;
    // the text is rebuilt every frame so a rebinding shows at once; it is short
    core::CreateText(t.text, t.font.get(), TutorialHintText(t.shownHint, keys), t.plate.getPosition() -
                     sf::Vector2f{0.f, kPlateHeight / 2.f}, kTextSize, {0.5f, 0.5f}, kTextColor);
    t.text.setLineSpacing(kTextLineSpacing);
    // Measured after the line spacing is set, because the spacing changes the height of a two-line
    // hint. SFML's local bounds need not start at 0, so left and top are part of the centre.
    const sf::FloatRect bounds = t.text.getLocalBounds();
    t.text.setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
}

void DrawTutorial(sf::RenderTarget& target) {
    if (!tutorial || tutorial->opacity <= 0.f) return;
    // The opacity climbs for DONE as well, so this test is what keeps the plate hidden after the
    // lesson.
    if (tutorial->shownHint == TutorialHint::NONE || tutorial->shownHint == TutorialHint::DONE) return;
    TutorialState& t = *tutorial;
    auto faded = [&t](sf::Color c) {
        // Scales the constant's alpha rather than the last drawn one, so fading does not build up:
        // at opacity 0.5 the plate's 200 becomes 100.
        c.a = static_cast<sf::Uint8>(static_cast<float>(c.a) * t.opacity);
        return c;
    };
    t.plate.setFillColor(faded(kPlateColor));
    t.plate.setOutlineColor(faded(kPlateEdgeColor));
    t.text.setFillColor(faded(kTextColor));
    // The caller's view is put back at the end; otherwise later drawing on this target would use
    // the design view.
    const sf::View gameView = target.getView();
    target.setView(core::DesignView());
    target.draw(t.plate);
    target.draw(t.text);
    target.setView(gameView);
}

TutorialHint GetTutorialHint() { return tutorial ? tutorial->hint : TutorialHint::NONE; }

}  // namespace hud

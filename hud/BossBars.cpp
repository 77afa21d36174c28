#include "hud/BossBars.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"

namespace hud {

namespace {

constexpr int kPieceCount = 4;
const sf::Color kTitleColor(149, 46, 54, 255);
constexpr const char* kTitlePlaceholder = "text";  // the title origin is measured on it, once
constexpr float kTitleOriginX = -0.5f;  // of the placeholder's width: titles start right of the edge
// The letters that reach lowest below the baseline: the title's origin is
// taken at their ink's bottom, so no title (descenders and outline included)
// reaches down onto the bar's gold frame.
constexpr const char* kTitleDescenders = "gjpqy,;";
constexpr float kTitleGap = 6.f;  // px of clear space between the lowest ink and the frame's top

struct BossBarModule {
    std::array<std::unique_ptr<sf::Texture>, kPieceCount> textures;
    std::array<std::optional<sf::Sprite>, kPieceCount> templates;  // made on the first load
    std::unique_ptr<sf::Font> font;
    sf::Text titleTemplate;
    std::vector<BossBar> bars;
};

BossBarModule module;

sf::Sprite& Piece(BossBar& bar, int piece)
{
    switch (piece) {
    case BAR_CONTAINER: return bar.container;
    case BAR_LOST: return bar.lostBar;
    case BAR_FILL: return bar.fillBar;
    default: return bar.ornaments;
    }
}

int TemplateWidth(int piece)
{
    return module.templates[piece] ? module.templates[piece]->getTextureRect().width : 0;
}

float ContainerHeight()
{
    return module.templates[BAR_CONTAINER] ? module.templates[BAR_CONTAINER]->getGlobalBounds().height : 0.f;
}

// Moves the three other pictures and the title with the container.
void FollowContainer(BossBar& bar, sf::Vector2f before)
{
    const sf::Vector2f shift = bar.container.getPosition() - before;
    bar.lostBar.move(shift);
    bar.fillBar.move(shift);
    bar.ornaments.move(shift);
    bar.title.move(shift);
}

// One step of a 2 s slide of the container toward `target`; true once over.
bool SlideStep(BossBar& bar, core::Tween& tween, sf::Vector2f target, int easing, float dt)
{
    return core::TweenPosition(bar.container, target, kBossBarSlideTime, easing, dt, tween) >= 1.f;
}

void StepFillAndGhost(BossBar& bar, float dt)
{
    // The fill follows the life at once, shrinking from its right end.
    float r = bar.maxLife != 0 ? static_cast<float>(*bar.lifeSource) / static_cast<float>(bar.maxLife) : 0.f;
    r = std::clamp(r, 0.f, 1.f);  // healed above the start the bar is just full
    sf::IntRect fill = bar.fillBar.getTextureRect();
    fill.width = static_cast<int>(r * static_cast<float>(TemplateWidth(BAR_FILL)));
    bar.fillBar.setTextureRect(fill);

    // The ghost waits 0.5 s, then drains one texture pixel per frame.
    sf::IntRect lost = bar.lostBar.getTextureRect();
    if (lost.width == fill.width)
        return;
    bar.drainTimer.Advance(dt);
    if (!bar.drainTimer.HasRunOut())
        return;
    const int w = lost.width - 1;
    lost.width = w;
    bar.lostBar.setTextureRect(lost);
    if (w <= fill.width) {
        bar.drainTimer.elapsed = 0.f;
        bar.lostBar.setTextureRect(fill);
    }
    const int fullWidth = std::max(1, TemplateWidth(BAR_LOST));
    bar.ghostLife = static_cast<float>(bar.maxLife) *
                    std::max(0.f, static_cast<float>(w) / static_cast<float>(fullWidth));
}

}  // namespace

void LoadBossBarAssets()
{
    for (int k = 0; k < kPieceCount; ++k) {
        if (!module.textures[k])
            module.textures[k] = core::LoadTexture(kBossBarTexturePaths[k]);
    }
    if (!module.font)
        module.font = core::LoadFont(kBossFontPath);

    const sf::Texture* containerTexture = module.textures[BAR_CONTAINER].get();
    const float containerHeight = containerTexture != nullptr ? static_cast<float>(containerTexture->getSize().y) : 0.f;
    // the container's bottom edge touches the bottom of the canvas
    const sf::Vector2f home(kBossBarCentreX, core::kDesignHeight - 1.5f * containerHeight);
    for (int k = 0; k < kPieceCount; ++k) {
        if (!module.templates[k])
            module.templates[k].emplace();
        core::CreateSprite(*module.templates[k], module.textures[k].get(), home, {}, {0.5f, 0.5f},
                           {kBossBarScale, kBossBarScale});
    }

    sf::Text& title = module.titleTemplate;
    title = sf::Text();
    if (module.font)
        title.setFont(*module.font);
    title.setString(kTitlePlaceholder);
    title.setFillColor(kTitleColor);
    title.setCharacterSize(kBossTitleSize);
    title.setOutlineThickness(kBossTitleOutline);
    title.setOutlineColor(sf::Color::Black);
    // Measured on the glyphs themselves: SFML puts a text's ink some way
    // below its position. Taken once, so every title shares the origin.
    const sf::FloatRect placeholder = title.getLocalBounds();
    title.setString(kTitleDescenders);
    const sf::FloatRect descenders = title.getLocalBounds();
    title.setString(kTitlePlaceholder);
    title.setOrigin(placeholder.left + kTitleOriginX * placeholder.width,
                    descenders.top + descenders.height + kTitleGap);
    const sf::FloatRect container = module.templates[BAR_CONTAINER]->getGlobalBounds();
    title.setPosition(container.left, container.top);
}

void AddBossBar(const std::string& title, const int* life)
{
    if (life == nullptr || !module.templates[BAR_CONTAINER])
        return;
    const int n = GetBossBarCount();
    const float h = ContainerHeight();
    const float rise = static_cast<float>(n) * h * kBossBarStackStep;
    std::printf("\n%f %f %f\n", 0.0, 0.0, static_cast<double>(-rise));

    BossBar bar;
    for (int k = 0; k < kPieceCount; ++k) {
        Piece(bar, k) = *module.templates[k];
        Piece(bar, k).move(0.f, kBossBarStartDrop);
    }
    bar.title = module.titleTemplate;
    bar.title.setString(core::FromWindows1252(title));  // the origin stays the placeholder's
    bar.title.move(0.f, kBossBarStartDrop);
    bar.ghostLife = static_cast<float>(*life);
    bar.maxLife = *life;
    bar.lifeSource = life;
    const sf::Vector2f home = module.templates[BAR_CONTAINER]->getPosition();
    bar.slideTarget = {home.x, home.y - rise};
    try {
        module.bars.push_back(std::move(bar));
    } catch (const std::bad_alloc&) {
        // the list could not grow: this enemy has no bar
    }
}

void AddBossBarsForEnemies()
{
    for (int kind = 0; kind < enemies::kEnemyKindCount; ++kind) {
        const auto k = static_cast<enemies::EnemyKind>(kind);
        if (k == enemies::EnemyKind::PLANT)
            continue;
        for (int i = 0; i < enemies::GetEnemyCount(k); ++i)
            AddBossBar(enemies::EnemyBossTitle(kind), enemies::GetEnemyLife(i, k));
    }
}

void UpdateBossBars(float dt)
{
    bool allDrained = true;
    for (BossBar& bar : module.bars) {
        bar.slideDelay.Advance(dt);
        if (bar.slideDelay.HasRunOut()) {
            const sf::Vector2f before = bar.container.getPosition();
            SlideStep(bar, bar.slideInTween, bar.slideTarget, core::EASE_CUBIC_OUT, dt);
            FollowContainer(bar, before);
        }
        StepFillAndGhost(bar, dt);
        allDrained = allDrained && bar.ghostLife <= 0.f;
    }

    if (module.bars.empty() || !allDrained)
        return;
    // Every boss is down: the bars fall away, faster and faster, and go.
    for (int i = 0; i < GetBossBarCount(); ++i) {
        BossBar& bar = module.bars[static_cast<std::size_t>(i)];
        const sf::Vector2f before = bar.container.getPosition();
        const sf::Vector2f target(before.x, before.y + kBossBarSlideOutDrop);  // re-aimed every frame
        const bool finished = SlideStep(bar, bar.slideOutTween, target, core::EASE_CUBIC_IN, dt);
        FollowContainer(bar, before);
        if (finished) {
            DestroyBossBar(i);
            --i;  // the next bar has moved into this place
        }
    }
}

void CollectBossBars(core::DrawList& list)
{
    for (const BossBar& bar : module.bars) {
        list.Add(bar.container);
        list.Add(bar.lostBar);
        list.Add(bar.fillBar);
        list.Add(bar.ornaments);
        list.Add(bar.title);
    }
}

void DrawBossBars(sf::RenderTarget& canvas)
{
    core::DrawList list;
    CollectBossBars(list);
    list.DrawTo(canvas);
}

void DestroyBossBar(int index)
{
    if (index < 0 || index >= GetBossBarCount())
        return;
    module.bars.erase(module.bars.begin() + index);
}

void ClearBossBars()
{
    while (GetBossBarCount() > 0)
        DestroyBossBar(0);
}

void CleanupBossBars()
{
    ClearBossBars();
    for (int k = 0; k < kPieceCount; ++k) {
        module.templates[k].reset();
        module.textures[k].reset();
    }
    module.titleTemplate = sf::Text();
    module.font.reset();
}

int GetBossBarCount() { return static_cast<int>(module.bars.size()); }

const BossBar& GetBossBar(int index) { return module.bars[static_cast<std::size_t>(index)]; }

int GetBossBarFullWidth() { return TemplateWidth(BAR_FILL); }

sf::Vector2f GetBossBarHome()
{
    return module.templates[BAR_CONTAINER] ? module.templates[BAR_CONTAINER]->getPosition() : sf::Vector2f{};
}

nlohmann::json TraceBossBars()
{
    nlohmann::json list = nlohmann::json::array();
    for (const BossBar& bar : module.bars) {
        list.push_back({{"title", bar.title.getString().toAnsiString()},
                        {"x", bar.container.getPosition().x},
                        {"y", bar.container.getPosition().y},
                        {"fill", bar.fillBar.getTextureRect().width},
                        {"ghost", bar.lostBar.getTextureRect().width},
                        {"ghostLife", bar.ghostLife}});
    }
    return list;
}

}  // namespace hud

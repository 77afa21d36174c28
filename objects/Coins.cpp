#include "objects/Coins.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/Factories.hpp"
#include "core/SoundBank.hpp"
#include "core/Particles.hpp"

namespace objects {

namespace {

constexpr const char* kSmallCoinPath = "Assets/Sprites/Objects/small piece.png";
constexpr const char* kBigCoinPath = "Assets/Sprites/Objects/big piece.png";
constexpr const char* kIconPath = "Assets/Sprites/HUD/Score/hud piece.png";

// Money display, in HUD canvas pixels.
const sf::Vector2f kIconPosition{1800.f, 55.f};  // centre of the coin icon
constexpr float kIconScale = 3.f;
constexpr unsigned kMoneyTextSize = 72;
constexpr unsigned kPopupTextSize = 60;
// The counter is right-aligned to a point just left of the icon, so a growing
// number extends leftwards and never covers the coin; its visual middle is on
// the icon's middle. The popup sits under it, on the same right edge.
constexpr float kIconGap = 14.f;         // px between the number's right end and the icon
constexpr float kPopupMiddleY = 115.f;   // visual middle of the popup line

constexpr int kScatterEasing = core::EASE_CUBIC_OUT;
constexpr int kFlyEasing = core::EASE_CUBIC_IN;
constexpr float kCoinBurstGap = 0.25f;        // s: a coin caught sooner than this after the last climbs
constexpr float kCoinSoundSpacing = 0.05f;    // s between the chimes of coins caught together
constexpr int kCoinChainMaxSteps = 7;         // semitones: the burst stops climbing at a fifth above
constexpr float kSemitoneRatio = 1.0594631f;  // 2^(1/12)

struct MoneyHud {
    std::unique_ptr<sf::Font> font;
    std::unique_ptr<sf::Texture> iconTexture;
    sf::Sprite icon;
    sf::Text moneyText;
    sf::Text popupText;
    float rightEdge = kIconPosition.x;  // where the texts end
};

struct CoinModule {
    std::unique_ptr<sf::Texture> smallTexture;
    std::unique_ptr<sf::Texture> bigTexture;
    std::vector<Coin> coins;
    std::optional<MoneyHud> hud;
    int coinChain = 0;                 // coins caught in the current quick burst, after the first
    float sinceLastCoin = kCoinBurstGap;  // s
    int pendingCoinSounds = 0;         // coins caught but not yet heard: a burst rings one by one
};

MoneyState money;  // lives for the whole program
CoinModule module;

// Visual right edge at anchor.x, visual middle at anchor.y (the glyph box of a
// text does not start at its origin, so the local bounds' offsets count).
void AnchorRightMiddle(sf::Text& text, sf::Vector2f anchor)
{
    const sf::FloatRect lb = text.getLocalBounds();
    text.setOrigin(lb.left + lb.width, lb.top + lb.height * 0.5f);
    text.setPosition(anchor);
}

}  // namespace

MoneyState& GetMoney() { return money; }

bool UpdateCoinMotion(Coin& coin, float dt, sf::Vector2f point)
{
    // burst away from the body
    if (core::TweenPosition(coin.sprite, coin.scatterTarget, kCoinScatterDuration, kScatterEasing, dt,
                            coin.scatterTween) < 1.f)
        return false;

    // then into the hero, homing on this frame's point
    return core::TweenPosition(coin.sprite, point, kCoinFlyDuration, kFlyEasing, dt, coin.flyTween) >= 1.f;
}

void StepMoneyCounter(MoneyState& state, float dt)
{
    if (state.displayedMoney < state.money) {
        if (state.moneyTickTimer < state.moneyTickDelay)
            state.moneyTickTimer += dt;
        if (state.moneyTickTimer >= state.moneyTickDelay) {
            const int behind = state.money - state.displayedMoney;
            if (behind < kCounterFineGap)
                state.displayedMoney += 1;
            else if (behind < kCounterCoarseGap)
                state.displayedMoney += 10;
            else
                state.displayedMoney += 100;
            state.moneyTickTimer = 0.f;
        }
    } else if (state.displayedMoney > state.money) {
        state.displayedMoney = state.money;  // spending shows at once
    }
    if (state.popupTimer < state.popupDuration)
        state.popupTimer += dt;
}

CoinSplit SplitReward(int reward, int bigValue, int smallValue)
{
    CoinSplit split;
    // A rest equal to a big coin is paid in small coins: the test is strict.
    while (bigValue > 0 && reward > bigValue) {
        ++split.bigCoins;
        reward -= bigValue;
    }
    while (smallValue > 0 && reward > 0) {
        ++split.smallCoins;
        reward -= smallValue;
    }
    return split;
}

void LoadCoins()
{
    module.smallTexture = core::LoadTexture(kSmallCoinPath);
    module.bigTexture = core::LoadTexture(kBigCoinPath);
    module.coins.clear();
    money.earned = 0;
    money.smallCoinValue = kSmallCoinValue;
    money.bigCoinValue = kBigCoinValue;
    money.moneyTickTimer = 0.f;
    money.moneyTickDelay = kMoneyTickDelay;
    money.popupTimer = 0.f;
    money.popupDuration = kPopupDuration;
}

void CleanupCoins()
{
    module.coins.clear();
    module.coinChain = 0;
    module.sinceLastCoin = kCoinBurstGap;
    module.pendingCoinSounds = 0;
    module.smallTexture.reset();
    module.bigTexture.reset();
}

void SpawnCoin(sf::Vector2f position, bool isBig)
{
    try {
        module.coins.reserve(module.coins.size() + 1);
    } catch (const std::bad_alloc&) {
        return;  // the money is paid anyway
    }
    Coin coin;
    coin.isBig = isBig;
    const float sx = static_cast<float>(std::rand() % (2 * kCoinScatterRangeX + 1) - kCoinScatterRangeX);
    const float sy = static_cast<float>(std::rand() % (2 * kCoinScatterRangeY + 1) - kCoinScatterRangeY);
    coin.scatterTarget = {position.x + sx, position.y + sy};
    const sf::Texture* texture = isBig ? module.bigTexture.get() : module.smallTexture.get();
    core::CreateSprite(coin.sprite, texture, position, {}, {0.5f, 1.f}, {kCoinScale, kCoinScale});
    coin.sprite.setPosition(position);  // placed even when the picture is missing
    module.coins.push_back(coin);
}

namespace {

// each coin of a quick burst rings a semitone above the one before, up to a
// cap, so a big reward climbs instead of repeating one note; coins caught in
// the same frame are spaced out a little, so the climb is heard as a run
void PlayCoinPickups()
{
    if (module.pendingCoinSounds == 0 || module.sinceLastCoin < kCoinSoundSpacing) return;
    module.coinChain = module.sinceLastCoin < kCoinBurstGap ? std::min(module.coinChain + 1, kCoinChainMaxSteps) : 0;
    module.sinceLastCoin = 0.f;
    --module.pendingCoinSounds;
    core::PlayEffect(core::Effect::COIN, std::pow(kSemitoneRatio, static_cast<float>(module.coinChain)));
}

}  // namespace

void UpdateCoins(float dt, sf::Vector2f point)
{
    module.sinceLastCoin += dt;
    for (std::size_t i = 0; i < module.coins.size();) {
        if (UpdateCoinMotion(module.coins[i], dt, point)) {
            // arrived: a glint where the hero caught it
            core::SpawnBurst(core::BurstKind::COIN_SPARKLE, module.coins[i].sprite.getPosition(), 1);
            module.coins.erase(module.coins.begin() + static_cast<std::ptrdiff_t>(i));
            ++module.pendingCoinSounds;
        } else
            ++i;
    }
    PlayCoinPickups();
    StepMoneyCounter(money, dt);
    SetMoneyText(money.displayedMoney);
}

void DrawCoins(sf::RenderTarget& target)
{
    for (const Coin& coin : module.coins)
        target.draw(coin.sprite);
}

int GetCoinCount() { return static_cast<int>(module.coins.size()); }

const Coin& GetCoin(int index) { return module.coins[static_cast<std::size_t>(index)]; }

void PayKillReward(int reward, sf::Vector2f position)
{
    money.money += reward;
    money.earned += reward;
    money.lastReward = reward;
    const CoinSplit split = SplitReward(reward, money.bigCoinValue, money.smallCoinValue);
    for (int i = 0; i < split.bigCoins; ++i)
        SpawnCoin(position, true);
    for (int i = 0; i < split.smallCoins; ++i)
        SpawnCoin(position, false);
    ShowRewardPopup(money.lastReward);
}

void CreateMoneyHud()
{
    MoneyHud& hud = module.hud.emplace();
    hud.font = core::LoadFont(kFiguresFontPath);
    hud.iconTexture = core::LoadTexture(kIconPath);
    core::CreateSprite(hud.icon, hud.iconTexture.get(), kIconPosition, {}, {0.5f, 0.5f}, {kIconScale, kIconScale});
    const sf::FloatRect iconBounds = hud.icon.getGlobalBounds();
    hud.rightEdge = (hud.iconTexture ? iconBounds.left : kIconPosition.x) - kIconGap;

    core::CreateText(hud.moneyText, hud.font.get(), "0", kIconPosition, kMoneyTextSize, {1.f, 0.5f},
                     sf::Color::White);
    AnchorRightMiddle(hud.moneyText, {hud.rightEdge, kIconPosition.y});
    core::CreateText(hud.popupText, hud.font.get(), "", kIconPosition, kPopupTextSize, {1.f, 0.5f},
                     sf::Color::White);
    AnchorRightMiddle(hud.popupText, {hud.rightEdge, kPopupMiddleY});
}

void DestroyMoneyHud() { module.hud.reset(); }

void SetMoneyText(int amount)
{
    if (!module.hud)
        return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", amount);
    module.hud->moneyText.setString(buffer);
    AnchorRightMiddle(module.hud->moneyText, {module.hud->rightEdge, kIconPosition.y});
}

void ShowRewardPopup(int amount)
{
    money.popupTimer = 0.f;
    if (!module.hud)
        return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "+ %d", amount);
    module.hud->popupText.setString(buffer);
    AnchorRightMiddle(module.hud->popupText, {module.hud->rightEdge, kPopupMiddleY});
}

bool IsRewardPopupShown() { return money.popupTimer < money.popupDuration; }

void CollectMoneyHud(core::DrawList& list)
{
    if (!module.hud)
        return;
    list.Add(module.hud->icon);
    list.Add(module.hud->moneyText);
    if (IsRewardPopupShown())
        list.Add(module.hud->popupText);
}

void DrawMoneyHud(sf::RenderTarget& canvas)
{
    core::DrawList list;
    CollectMoneyHud(list);
    list.DrawTo(canvas);
}

const sf::Text* GetMoneyText() { return module.hud ? &module.hud->moneyText : nullptr; }
const sf::Text* GetPopupText() { return module.hud ? &module.hud->popupText : nullptr; }
const sf::Sprite* GetMoneyIcon() { return module.hud ? &module.hud->icon : nullptr; }

}  // namespace objects

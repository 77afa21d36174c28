#pragma once
// Money and the coins that show its gain. A kill pays at once; the coins that
// burst out of the body and fly into the hero are only the picture of it, the
// popup under the counter shows the reward ("+ %d"), and the counter counts up
// to the new total instead of jumping.
//
// Money is saved with the checkpoint (and with each pickup and purchase) and
// the game load sets both counters to the saved amount; an older save without
// the money line gives 0.

#include <SFML/Graphics.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/DrawList.hpp"
#include "core/Tween.hpp"

namespace objects {

// Numbers a player reads at a glance (the counter, its popups, the shop's
// prices) use this face: its digits are lining figures. The menu font's
// old-style digits made "0" a ring and "30" read as "3o".
inline constexpr const char* kFiguresFontPath = "Assets/Fonts/Figures.otf";
inline constexpr int kSmallCoinValue = 10;
inline constexpr int kBigCoinValue = 50;
inline constexpr float kMoneyTickDelay = 0.01f;  // s between two steps of the counter
inline constexpr float kPopupDuration = 2.f;     // s the reward popup stays
inline constexpr float kCoinScatterDuration = 0.7f;  // s, bursting out and slowing down
inline constexpr float kCoinFlyDuration = 0.7f;      // s, accelerating into the hero
inline constexpr int kCoinScatterRangeX = 200;       // px to either side
inline constexpr int kCoinScatterRangeY = 100;       // px above or below
inline constexpr float kCoinScale = 3.f;
// The counter steps by 1 while it is less than 101 behind, by 10 while less
// than 1001 behind, else by 100.
inline constexpr int kCounterFineGap = 101;
inline constexpr int kCounterCoarseGap = 1001;

struct MoneyState {
    int money = 0;
    int displayedMoney = 0;
    int lastReward = 0;
    int earned = 0;  // paid by slain enemies since the game scene loaded (the credits' coins)
    float moneyTickTimer = 0.f;  // s since the counter's last step
    float moneyTickDelay = kMoneyTickDelay;
    float popupTimer = 0.f;      // s since the popup was set; shown while below popupDuration
    float popupDuration = kPopupDuration;
    int smallCoinValue = kSmallCoinValue;
    int bigCoinValue = kBigCoinValue;
};

// The module's money record, read by the shop, the console, the runner.
MoneyState& GetMoney();

struct Coin {
    sf::Sprite sprite;  // bottom-centre origin
    bool isBig = false;
    core::Tween flyTween;
    core::Tween scatterTween;
    sf::Vector2f scatterTarget{0.f, 0.f};
};

// ---- pure steps (tests drive them frame by frame) ----
// One frame of a coin: the burst to scatterTarget, then the flight to `point`
// (the hero's point of this frame). True when it has arrived.
bool UpdateCoinMotion(Coin& coin, float dt, sf::Vector2f point);
// One frame of the counter following money (and of the popup's timer).
void StepMoneyCounter(MoneyState& state, float dt);
struct CoinSplit {
    int bigCoins = 0;
    int smallCoins = 0;
};
// Big coins while the rest is greater than a big coin, then small coins.
[[nodiscard]] CoinSplit SplitReward(int reward, int bigValue, int smallValue);

// ---- the module ----
// Game load: coin textures, empty coin list, coin values and timers.
void LoadCoins();
void CleanupCoins();

void SpawnCoin(sf::Vector2f position, bool isBig);
// Once per game frame; point: the hero's hit-box centre x, top + 0.45 x height.
void UpdateCoins(float dt, sf::Vector2f point);
void DrawCoins(sf::RenderTarget& target);
[[nodiscard]] int GetCoinCount();
[[nodiscard]] const Coin& GetCoin(int index);

// A kill's payment: money, last reward, the coins at the body, the popup.
void PayKillReward(int reward, sf::Vector2f position);

// The money display in the HUD canvas (1920 x 1080): coin icon, counter,
// reward popup. Made by the player HUD's load.
void CreateMoneyHud();
void DestroyMoneyHud();
void SetMoneyText(int amount);
void ShowRewardPopup(int amount);
void DrawMoneyHud(sf::RenderTarget& canvas);
// The same drawing written into a list (the HUD canvas compares them).
void CollectMoneyHud(core::DrawList& list);
[[nodiscard]] bool IsRewardPopupShown();
// For tests and the runner: the counter's and popup's texts and bounds.
[[nodiscard]] const sf::Text* GetMoneyText();
[[nodiscard]] const sf::Text* GetPopupText();
[[nodiscard]] const sf::Sprite* GetMoneyIcon();

}  // namespace objects

#include "enemies/Enemies.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "world/Containers.hpp"
#include "core/Particles.hpp"
#include "core/Tween.hpp"
#include "enemies/FlyingKnight.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Goddess.hpp"
#include "enemies/King.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Plant.hpp"
#include "enemies/Slime.hpp"
#include "enemies/Trash.hpp"
#include "hud/Hud.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomLoader.hpp"
#include "world/RoomSwitch.hpp"

namespace enemies {

namespace {

constexpr float kHitFlashFadeRate = 600.f;

const core::EffectPoolDesc kBloodDesc{
    "Assets/Sprites/FX/DamageBloodFX.png",
    sf::IntRect(0, 0, 135, 106),
    {0.5f, 0.5f},
    5,   // frames
    15,  // frames per second: a splash lasts a third of a second
    false,
};

// Contact damage to the hero, by kind; the King and the Nomad hurt by state.
// No single blow outside a boss takes half of a full life: the Plant's bite,
// a trap announced 0.44 s ahead, costs 40 of 100.
constexpr int kContactDamage[kEnemyKindCount] = {18, 0, 0, 12, 5, 40, 15, 0};  // Goddess: her own rule
constexpr int kKingAttackState = 2, kKingDashAttackState = 3, kKingJumpAttackState = 4;
constexpr int kKingAttackDamage = 25, kKingDashAttackDamage = 35, kKingJumpAttackDamage = 40;
constexpr int kNomadLightAttackState = 2, kNomadHeavyAttackState = 3;
constexpr int kNomadLightAttackDamage = 16, kNomadHeavyAttackDamage = 20;
// Money for a kill, by kind.
constexpr int kKillReward[kEnemyKindCount] = {10, 250, 60, 30, 20, 0, 80, 0};

bool IsValidKind(EnemyKind kind)
{
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kEnemyKindCount;
}

struct Registry {
    core::EffectPool bloodEffects;
    // Enemy attack boxes are computed here, one at a time.
    std::optional<sf::RectangleShape> attackBox;
    // The two bosses' sheets are large (the Goddess's decode to ~46 MB) and
    // only their arenas use them: loaded with the first boss of a room,
    // released with the room.
    bool kingAssetsLoaded = false;
    bool goddessAssetsLoaded = false;
    std::vector<int> collisionCandidates;  // scratch of the solid-box queries, kept to save allocations
};

Registry registry;

// A live record of that kind at that index.
bool Exists(int index, EnemyKind kind) { return index >= 0 && index < GetEnemyCount(kind); }

// Kinds the collision push-out and container clamp apply to.
bool IsMovingKind(EnemyKind kind) { return kind != EnemyKind::PLANT && kind != EnemyKind::GODDESS; }

constexpr EnemyKind kKinds[kEnemyKindCount] = {
    EnemyKind::FROG,  EnemyKind::KING,  EnemyKind::NOMAD,         EnemyKind::TRASH,
    EnemyKind::SLIME, EnemyKind::PLANT, EnemyKind::FLYING_KNIGHT, EnemyKind::GODDESS,
};

sf::RectangleShape& AttackBoxShape()
{
    if (!registry.attackBox) {
        registry.attackBox.emplace(sf::Vector2f(0.f, 0.f));
        registry.attackBox->setFillColor(sf::Color(0, 255, 255, 100));
    }
    return *registry.attackBox;
}

sf::Vector2f RectCentre(const sf::FloatRect& r) { return {r.left + r.width * 0.5f, r.top + r.height * 0.5f}; }

// The blood splash of a hit, mirrored when the enemy stands left of the source.
void SpawnBlood(const sf::FloatRect& hitBox, float sourceX)
{
    const sf::Vector2f centre = RectCentre(hitBox);
    const float sx = centre.x < sourceX ? -kBloodScale : kBloodScale;
    core::SpawnEffect(registry.bloodEffects, centre, 0.f, {sx, kBloodScale});
}

// Sparks fly from where the blade meets the body: the middle of the overlap
// of the blow's box and the enemy's hit box.
void SpawnHitSparks(const sf::FloatRect& hitBox, const sf::FloatRect& blow, int facing)
{
    sf::FloatRect contact;
    if (!hitBox.intersects(blow, contact))
        contact = hitBox;
    core::SpawnBurst(core::BurstKind::HIT_SPARK, RectCentre(contact), facing);
}

// What the blacksmith's upgrades add to the light and the heavy blow.
int WeaponBonus()
{
    const int level = std::clamp(player::GetSaveData().weaponLevel, 0, player::kMaxWeaponLevel);
    return level * player::kWeaponDamageStep;
}

int PlayerAttackDamage(player::PlayerState state)
{
    switch (state) {
    case player::PlayerState::LIGHT_ATTACK_1:
    case player::PlayerState::LIGHT_ATTACK_2:
    case player::PlayerState::LIGHT_ATTACK_3:
        return kLightAttackDamage + WeaponBonus();
    case player::PlayerState::HEAVY_ATTACK_HIT:
        return kHeavyAttackDamage + WeaponBonus();
    case player::PlayerState::JUMP_ATTACK_HIT:
        return kJumpAttackDamage;
    default:
        return 0;
    }
}

}  // namespace

bool IsInActivityRange(sf::Vector2f target, sf::Vector2f position)
{
    return std::fabs(target.x - position.x) < kActivityRangeX || std::fabs(target.y - position.y) < kActivityRangeY;
}

const char* EnemyBossTitle(int kind)
{
    switch (kind) {
    case 0: return "The Frog";
    case 1: return "Zevazodez : The City's Guardian";
    case 2: return "The Lost Nomad";
    case 3: return "The Forgotten Warrior";
    case 4: return "The Amber Glutton";
    case 5: return "The Carnivorous Plant";
    case 6: return "The Empty Armor";
    case 7: return "The Goddess";
    default: return "Enemy";
    }
}

int EnemyContactDamage(EnemyKind kind, int state)
{
    switch (kind) {
    case EnemyKind::KING:
        if (state == kKingAttackState) return kKingAttackDamage;
        if (state == kKingDashAttackState) return kKingDashAttackDamage;
        if (state == kKingJumpAttackState) return kKingJumpAttackDamage;
        return 0;
    case EnemyKind::NOMAD:
        if (state == kNomadLightAttackState) return kNomadLightAttackDamage;
        if (state == kNomadHeavyAttackState) return kNomadHeavyAttackDamage;
        return 0;
    default:
        return IsValidKind(kind) ? kContactDamage[static_cast<int>(kind)] : 0;
    }
}

bool CanEnemyAttackBeParried(EnemyKind kind, int state)
{
    switch (kind) {
    case EnemyKind::KING: return state == kKingAttackState || state == kKingDashAttackState;
    case EnemyKind::NOMAD: return state == kNomadLightAttackState || state == kNomadHeavyAttackState;
    case EnemyKind::TRASH:
    case EnemyKind::FLYING_KNIGHT: return true;
    default: return false;  // frog leaps, slime spit and plant bites go through a parry
    }
}

int EnemyKillReward(EnemyKind kind)
{
    return IsValidKind(kind) ? kKillReward[static_cast<int>(kind)] : 0;
}

// ---- lookups ----

int GetEnemyCount(EnemyKind kind)
{
    switch (kind) {
    case EnemyKind::FROG: return GetFrogCount();
    case EnemyKind::KING: return GetKingCount();
    case EnemyKind::FLYING_KNIGHT: return GetFlyingKnightCount();
    case EnemyKind::NOMAD: return GetNomadCount();
    case EnemyKind::TRASH: return GetTrashCount();
    case EnemyKind::SLIME: return GetSlimeCount();
    case EnemyKind::PLANT: return GetPlantCount();
    case EnemyKind::GODDESS: return GetGoddessCount();
    default: return 0;
    }
}

sf::Sprite* GetEnemySprite(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return nullptr;
    switch (kind) {
    case EnemyKind::FROG: return &GetFrog(index).sprite;
    case EnemyKind::KING: return &GetKing(index).sprite;
    case EnemyKind::FLYING_KNIGHT: return &GetFlyingKnight(index).sprite;
    case EnemyKind::NOMAD: return &GetNomad(index).sprite;
    case EnemyKind::TRASH: return &GetTrash(index).sprite;
    case EnemyKind::SLIME: return &GetSlime(index).sprite;
    case EnemyKind::PLANT: return &GetPlant(index).sprite;
    case EnemyKind::GODDESS: return &GetGoddess(index).body;
    default: return nullptr;
    }
}

sf::FloatRect GetEnemyHitBox(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return {};
    switch (kind) {
    case EnemyKind::FROG: return GetFrog(index).hitBox.getGlobalBounds();  // where its update left it
    case EnemyKind::KING: return GetKingHitBox(GetKing(index));
    case EnemyKind::FLYING_KNIGHT: return GetKnightHitBox(GetFlyingKnight(index));
    case EnemyKind::NOMAD: return GetNomadHitBox(GetNomad(index));
    case EnemyKind::TRASH: return GetTrash(index).hitBox.getGlobalBounds();
    case EnemyKind::SLIME: return GetSlimeHitBox(GetSlime(index));
    case EnemyKind::PLANT: return GetPlant(index).hitBox.getGlobalBounds();  // zero size
    case EnemyKind::GODDESS: return GetGoddessHitBox(GetGoddess(index));
    default: return {};
    }
}

int GetEnemyAttackBoxCount(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return 0;
    if (kind == EnemyKind::SLIME)
        return GetSlime(index).projectiles.count();
    return 1;
}

sf::FloatRect GetEnemyAttackBox(int index, int projectileIndex, EnemyKind kind)
{
    if (!Exists(index, kind))
        return {};
    switch (kind) {
    case EnemyKind::FROG: return GetFrog(index).hitBox.getGlobalBounds();
    case EnemyKind::KING: return GetKingAttackBox(GetKing(index));
    case EnemyKind::FLYING_KNIGHT: return GetSwordAttackBox(GetFlyingKnight(index));
    case EnemyKind::NOMAD: return GetNomadAttackBox(GetNomad(index));
    case EnemyKind::TRASH: return ComputeTrashAttackBox(GetTrash(index), AttackBoxShape());
    case EnemyKind::SLIME: return GetProjectileAttackBox(GetSlime(index), projectileIndex);
    case EnemyKind::PLANT: return ComputePlantAttackBox(GetPlant(index), AttackBoxShape());
    case EnemyKind::GODDESS: return GetGoddessAttackBox(GetGoddess(index));
    default: return {};
    }
}

int* GetEnemyLife(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return nullptr;
    switch (kind) {
    case EnemyKind::FROG: return &GetFrog(index).life;
    case EnemyKind::KING: return &GetKing(index).life;
    case EnemyKind::FLYING_KNIGHT: return &GetFlyingKnight(index).life;
    case EnemyKind::NOMAD: return &GetNomad(index).life;
    case EnemyKind::TRASH: return &GetTrash(index).life;
    case EnemyKind::SLIME: return &GetSlime(index).life;
    case EnemyKind::GODDESS: return &GetGoddess(index).life;
    default: return nullptr;  // the Plant has no life
    }
}

int GetEnemyContainerId(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return 0;
    switch (kind) {
    case EnemyKind::FROG: return GetFrog(index).containerId;
    case EnemyKind::KING: return GetKing(index).containerId;
    case EnemyKind::FLYING_KNIGHT: return GetFlyingKnight(index).containerId;
    case EnemyKind::NOMAD: return GetNomad(index).containerId;
    case EnemyKind::TRASH: return GetTrash(index).containerId;
    case EnemyKind::SLIME: return GetSlime(index).containerId;
    case EnemyKind::PLANT: return GetPlant(index).containerId;
    case EnemyKind::GODDESS: return GetGoddess(index).containerId;
    default: return 0;
    }
}

bool IsEnemyAttackActive(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return false;
    switch (kind) {
    case EnemyKind::FROG: return IsFrogAttackActive(GetFrog(index));
    case EnemyKind::KING: return IsKingAttackActive(GetKing(index));
    case EnemyKind::FLYING_KNIGHT: return IsKnightAttackActive(GetFlyingKnight(index));
    case EnemyKind::NOMAD: return IsNomadAttackActive(GetNomad(index));
    case EnemyKind::TRASH: return IsTrashAttackActive(GetTrash(index));
    case EnemyKind::SLIME: return true;  // its attack boxes are its live projectiles
    case EnemyKind::PLANT: return IsPlantAttackActive(GetPlant(index));
    case EnemyKind::GODDESS: return IsGoddessAttackActive(GetGoddess(index));
    default: return false;
    }
}

bool IsEnemyDead(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return false;
    switch (kind) {
    case EnemyKind::FROG: return GetFrog(index).state == FrogState::DEAD;
    case EnemyKind::KING: return GetKing(index).state == KingState::DEAD;
    case EnemyKind::FLYING_KNIGHT: return GetFlyingKnight(index).state == KnightState::DEATH;
    case EnemyKind::NOMAD: return GetNomad(index).state == NomadState::DEAD;
    case EnemyKind::TRASH: return GetTrash(index).state == TrashState::DEAD;
    case EnemyKind::SLIME: return GetSlime(index).state == SlimeState::DEAD;
    case EnemyKind::GODDESS: return IsGoddessDead(GetGoddess(index));
    default: return false;  // a Plant never dies
    }
}

sf::Vector2f GetEnemyPosition(int index, EnemyKind kind)
{
    const sf::Sprite* sprite = GetEnemySprite(index, kind);
    return sprite != nullptr ? sprite->getPosition() : sf::Vector2f(0.f, 0.f);
}

void EndEnemyAttack(int index, int projectileIndex, EnemyKind kind)
{
    if (!Exists(index, kind))
        return;
    switch (kind) {
    case EnemyKind::FROG: GetFrog(index).canHit = false; break;
    case EnemyKind::KING: GetKing(index).canHit = false; break;
    case EnemyKind::FLYING_KNIGHT: GetFlyingKnight(index).canHit = false; break;
    case EnemyKind::NOMAD: GetNomad(index).canHit = false; break;
    case EnemyKind::TRASH: GetTrash(index).canHit = false; break;
    case EnemyKind::SLIME: {
        // the projectile stops where it is and splashes
        ProjectileSet& set = GetSlime(index).projectiles;
        if (projectileIndex >= 0 && projectileIndex < set.count())
            set.items[static_cast<std::size_t>(projectileIndex)].isSpent = true;
        break;
    }
    case EnemyKind::PLANT: GetPlant(index).canHit = false; break;
    case EnemyKind::GODDESS: EndGoddessAttack(GetGoddess(index)); break;
    default: break;
    }
}

void DamageEnemy(int index, EnemyKind kind, int damage, float sourceX)
{
    int* life = GetEnemyLife(index, kind);
    if (life == nullptr)
        return;  // no such enemy, or a Plant
    *life -= damage;
    if (damage >= 1)
        SpawnBlood(GetEnemyHitBox(index, kind), sourceX);
}

int GetEnemyState(int index, EnemyKind kind)
{
    if (!Exists(index, kind))
        return 0;
    switch (kind) {
    case EnemyKind::FROG: return static_cast<int>(GetFrog(index).state);
    case EnemyKind::KING: return static_cast<int>(GetKing(index).state);
    case EnemyKind::FLYING_KNIGHT: return static_cast<int>(GetFlyingKnight(index).state);
    case EnemyKind::NOMAD: return static_cast<int>(GetNomad(index).state);
    case EnemyKind::TRASH: return static_cast<int>(GetTrash(index).state);
    case EnemyKind::SLIME: return static_cast<int>(GetSlime(index).state);
    case EnemyKind::PLANT: return static_cast<int>(GetPlant(index).state);
    case EnemyKind::GODDESS: return static_cast<int>(GetGoddess(index).state);
    default: return 0;
    }
}

nlohmann::json TraceEnemies()
{
    nlohmann::json list = nlohmann::json::array();
    for (EnemyKind kind : kKinds) {
        for (int i = 0; i < GetEnemyCount(kind); ++i) {
            const sf::Vector2f p = GetEnemyPosition(i, kind);
            const int* life = GetEnemyLife(i, kind);
            nlohmann::json entry = {{"kind", static_cast<int>(kind)},
                                    {"index", i},
                                    {"x", p.x},
                                    {"y", p.y},
                                    {"state", GetEnemyState(i, kind)},
                                    {"life", life != nullptr ? *life : 0}};
            if (kind == EnemyKind::SLIME)
                entry["projectiles"] = GetSlime(i).projectiles.count();
            if (kind == EnemyKind::GODDESS) {
                const Goddess& goddess = GetGoddess(i);
                entry["orbsActive"] = goddess.orbsActive;
                entry["orbsFiring"] = goddess.orbsFiring;
                entry["beamActive"] = goddess.beamActive;
            }
            list.push_back(std::move(entry));
        }
    }
    return list;
}

int CountDeadEnemies()
{
    int dead = 0;
    for (EnemyKind kind : kKinds) {
        for (int i = 0; i < GetEnemyCount(kind); ++i)
            dead += IsEnemyDead(i, kind) ? 1 : 0;
    }
    return dead;
}

void FadeEnemyHitFlash(float dt)
{
    for (EnemyKind kind : kKinds) {
        for (int i = 0; i < GetEnemyCount(kind); ++i) {
            sf::Sprite* sprite = GetEnemySprite(i, kind);
            if (sprite != nullptr && sprite->getColor() != sf::Color::White)
                core::FadeSpriteColor(*sprite, sf::Color::White, dt, kHitFlashFadeRate);
        }
    }
}

core::EffectPool& GetBloodEffects() { return registry.bloodEffects; }

// ---- lifecycle ----

void LoadEnemyAssets()
{
    LoadFrogAssets();
    LoadNomadAssets();
    LoadTrashAssets();
    LoadSlimeAssets();
    LoadPlantAssets();
    LoadFlyingKnightAssets();
    core::LoadEffectPool(registry.bloodEffects, kBloodDesc);
}

void DestroyEnemies()
{
    DestroyFrogAssets();
    DestroyKingAssets();
    DestroyNomadAssets();
    DestroyTrashAssets();
    DestroySlimeAssets();
    DestroyPlantAssets();
    DestroyFlyingKnightAssets();
    DestroyGoddessAssets();
    registry.kingAssetsLoaded = false;
    registry.goddessAssetsLoaded = false;
    registry.attackBox.reset();
    core::DestroyEffectPool(registry.bloodEffects);
}

bool AddEnemyFromSpawn(int enemyType, sf::Vector2f position, int containerId, int biome)
{
    if (enemyType < 0 || enemyType >= kEnemyKindCount)
        return false;  // any other number adds nothing
    const EnemyKind kind = static_cast<EnemyKind>(enemyType);
    const int before = GetEnemyCount(kind);
    switch (kind) {
    case EnemyKind::FROG: AddFrog(position, containerId); break;
    case EnemyKind::KING:
        if (!registry.kingAssetsLoaded) {
            LoadKingAssets();
            registry.kingAssetsLoaded = true;
        }
        AddKingEnemy(position, containerId);
        break;
    case EnemyKind::NOMAD: AddNomadEnemy(position, containerId); break;
    case EnemyKind::TRASH: AddTrash(position, containerId, biome); break;
    case EnemyKind::SLIME: AddSlime(position, containerId, biome); break;
    case EnemyKind::PLANT: AddPlant(position, containerId); break;
    case EnemyKind::FLYING_KNIGHT: AddFlyingKnight(position, containerId); break;
    case EnemyKind::GODDESS:
        if (!registry.goddessAssetsLoaded) {
            LoadGoddessAssets();
            registry.goddessAssetsLoaded = true;
        }
        AddGoddess(position, containerId);
        break;
    }
    return GetEnemyCount(kind) > before;
}

void ClearEnemies()
{
    ClearFrogs();
    ClearKings();
    ClearNomads();
    ClearTrashes();
    ClearSlimes();
    ClearPlants();
    ClearFlyingKnights();
    ClearGoddesses();
    if (registry.kingAssetsLoaded) {
        DestroyKingAssets();
        registry.kingAssetsLoaded = false;
    }
    if (registry.goddessAssetsLoaded) {
        DestroyGoddessAssets();
        registry.goddessAssetsLoaded = false;
    }
}

void UpdateEnemies(float dt, sf::Vector2f target)
{
    // Nobody acts while a door crossing (or a boss introduction) holds the
    // hero. Nothing moves the enemies then, so they are not pushed either:
    // their body boxes are only placed by their own updates, and a push
    // measured on a box left sunk into the floor lifted them every frame.
    if (world::roomSwitch.isRoomTransition) {
        core::UpdateEffects(dt, registry.bloodEffects);
        return;
    }

    // Solid boxes push enemies out; then each is held inside its container,
    // judged by its body as it was before this frame's pushes. An enemy out
    // of the activity range stands frozen and is left alone: its body box is
    // not placed while it waits, so a push measured on it would lift it
    // again every frame.
    for (EnemyKind kind : kKinds) {
        if (!IsMovingKind(kind))
            continue;
        for (int i = 0; i < GetEnemyCount(kind); ++i) {
            sf::Sprite* sprite = GetEnemySprite(i, kind);
            if (sprite == nullptr || !IsInActivityRange(target, sprite->getPosition()))
                continue;
            const sf::FloatRect r0 = GetEnemyHitBox(i, kind);
            if (world::room)
                PushOutOfSolids(*sprite, r0, world::room->collisions);
            world::ClampToContainer(sprite, core::MoveTag::SPRITE, r0, true, GetEnemyContainerId(i, kind));
        }
    }

    UpdateFrogs(dt, target);
    UpdateKings(dt, target);
    UpdateNomads(dt, target);
    UpdateTrashes(dt, target);
    UpdateSlimes(dt, target);
    UpdatePlants(dt, target);
    UpdateFlyingKnights(dt, target);
    UpdateGoddesses(dt, target);

    core::UpdateEffects(dt, registry.bloodEffects);
}

sf::Vector2f PushOutOfBox(const sf::FloatRect& r, const sf::FloatRect& box)
{
    sf::FloatRect overlap;
    if (!r.intersects(box, overlap))
        return {0.f, 0.f};
    if (overlap.height <= overlap.width)
        return {0.f, overlap.top == box.top ? -overlap.height : overlap.height};
    return {overlap.left == box.left ? -overlap.width : overlap.width, 0.f};
}

bool IntersectsEnabledSolid(const sf::FloatRect& r)
{
    if (!world::room)
        return false;
    std::vector<int>& candidates = registry.collisionCandidates;
    candidates.clear();
    world::CollectCollisionCandidates(*world::room, r, candidates);
    for (int index : candidates) {
        const world::CollisionBox& box = world::room->collisions[static_cast<std::size_t>(index)];
        if (box.kind == world::kCollisionSolid && box.isActive && r.intersects(box.shape.getGlobalBounds()))
            return true;
    }
    return false;
}

void PushOutOfSolids(sf::Transformable& sprite, sf::FloatRect r, const std::vector<world::CollisionBox>& boxes)
{
    auto pushOut = [&](const world::CollisionBox& box) {
        if (box.kind != world::kCollisionSolid || !box.isActive)
            return;
        const sf::Vector2f push = PushOutOfBox(r, box.shape.getGlobalBounds());
        if (push.x == 0.f && push.y == 0.f)
            return;
        sprite.move(push);
        r.left += push.x;  // later boxes see the corrected body
        r.top += push.y;
    };
    if (!world::room || &boxes != &world::room->collisions) {
        for (const world::CollisionBox& box : boxes)
            pushOut(box);
        return;
    }
    // The room's own boxes through its grid. Each push moves the body by less
    // than its own size, so the boxes it can reach after a few pushes lie
    // within one body size around it.
    std::vector<int>& candidates = registry.collisionCandidates;
    candidates.clear();
    const sf::FloatRect reach{r.left - r.width, r.top - r.height, 3.f * r.width, 3.f * r.height};
    world::CollectCollisionCandidates(*world::room, reach, candidates);
    for (int index : candidates)
        pushOut(boxes[static_cast<std::size_t>(index)]);
}

void DrawEnemies(sf::RenderTarget& target, bool drawFront, bool drawBack)
{
    if (drawFront) {
        DrawFrogs(target, world::showHitboxes);
        DrawKings(target, world::showHitboxes);
        DrawNomads(target, world::showHitboxes);
        DrawTrashes(target, world::showHitboxes);
        DrawSlimes(target, world::showHitboxes);
        DrawFlyingKnights(target, world::showHitboxes);
        // in front of the tiles: she flies over the walls at her arena's ends
        // and must stay in sight whenever she can hurt the hero
        DrawGoddesses(target, world::showHitboxes);
    }
    if (drawBack) {
        // behind the main tiles: the Plants grow out of the ground
        DrawPlants(target, world::showHitboxes);
    }
    core::DrawEffects(target, registry.bloodEffects);  // blood in both passes
}

// ---- combat ----

sf::Vector2f NoHeroTarget() { return {kNoHeroCoordinate, kNoHeroCoordinate}; }

void ResolveEnemyAttacks()
{
    if (!player::IsPlayerLoaded())
        return;
    // The hero takes no damage while a door crossing or boss introduction
    // holds it without control.
    if (world::roomSwitch.isRoomTransition)
        return;
    // Nor in the arrival grace after a door crossing.
    if (player::IsArrivalGraceRunning(player::GetPlayer()))
        return;
    ResolveEnemyAttacks(player::GetPlayer());
}

void ResolveEnemyAttacks(player::Player& hero)
{
    const sf::FloatRect heroBox = player::GetPlayerHitBoxBounds(hero);
    for (EnemyKind kind : kKinds) {
        for (int i = 0; i < GetEnemyCount(kind); ++i) {
            if (!IsEnemyAttackActive(i, kind))
                continue;
            const int boxCount = GetEnemyAttackBoxCount(i, kind);
            for (int j = 0; j < boxCount; ++j) {
                const sf::FloatRect attack = GetEnemyAttackBox(i, j, kind);
                const int state = GetEnemyState(i, kind);
                // the Goddess hurts by what burns or lashes, not by her state alone
                const bool parryable = kind == EnemyKind::GODDESS ? CanGoddessAttackBeParried(GetGoddess(i))
                                                                  : CanEnemyAttackBeParried(kind, state);
                if (!attack.intersects(heroBox) || hero.body.state == player::PlayerState::DEAD)
                    continue;

                const sf::Vector2f enemyPosition = GetEnemyPosition(i, kind);
                if (hero.body.state == player::PlayerState::PARRY && parryable) {
                    player::ApplyPlayerParry(hero, enemyPosition);
                    if (kind == EnemyKind::GODDESS)
                        StaggerGoddess(GetGoddess(i));
                    // the parry punches the camera in
                    world::camera.view.setSize(world::CurrentTargetSize() * kParryZoom);
                } else {
                    if (!hero.isGodMode) {
                        const int damage = kind == EnemyKind::GODDESS ? GetGoddessContactDamage(GetGoddess(i))
                                                                      : EnemyContactDamage(kind, state);
                        // Inside the invulnerability after a hit the attack goes
                        // on unspent: it may still land once that is over.
                        if (!player::TryDamagePlayer(hero, damage))
                            continue;
                        player::ApplyPlayerHurt(hero, enemyPosition);
                    }
                    hud::TriggerDamageFlash();
                }
                EndEnemyAttack(i, j, kind);
            }
        }
    }
}

void ResolvePlayerAttack()
{
    if (!player::IsPlayerLoaded())
        return;
    ResolvePlayerAttack(player::GetPlayer());
}

void ResolvePlayerAttack(player::Player& hero)
{
    const int damage = PlayerAttackDamage(hero.body.state);
    if (hero.body.hitLanded || damage == 0)
        return;
    const int frameNumber = player::GetPlayerFrameNumber(hero);  // 1-based, as the damage frames
    if (frameNumber != hero.damageFrames[static_cast<int>(hero.body.state)])
        return;

    // The blow: half a sprite width forward from the centre line, 0.6 of the
    // sprite's height up from its feet.
    const sf::FloatRect s = hero.sprite.getGlobalBounds();
    const sf::Vector2f size(0.5f * s.width, 0.6f * s.height);
    hero.attackBox.setSize(size);
    hero.attackBox.setPosition(s.left + 0.5f * s.width, s.top + s.height);
    if (hero.sprite.getScale().x <= 0.f)
        hero.attackBox.setOrigin(size.x, size.y);  // facing left
    else
        hero.attackBox.setOrigin(0.f, size.y);
    const sf::FloatRect blow = hero.attackBox.getGlobalBounds();
    const float heroX = hero.sprite.getPosition().x;

    for (EnemyKind kind : kKinds) {
        for (int i = 0; i < GetEnemyCount(kind); ++i) {
            if (IsEnemyDead(i, kind))
                continue;
            const sf::FloatRect hitBox = GetEnemyHitBox(i, kind);
            if (!hitBox.intersects(blow))
                continue;

            int* life = GetEnemyLife(i, kind);  // the Plant has none and is not touched
            const int lifeBefore = life != nullptr ? *life : 0;
            if (life != nullptr)
                *life -= damage;
            SpawnBlood(hitBox, heroX);
            SpawnHitSparks(hitBox, blow, hero.sprite.getScale().x <= 0.f ? -1 : 1);
            player::ApplyPlayerHitLanded(hero);
            if (sf::Sprite* sprite = GetEnemySprite(i, kind))
                sprite->setColor(sf::Color::Red);

            // Paid once, on the blow that takes the enemy below 1; its own
            // update turns it DEAD on the next frame.
            if (life != nullptr && lifeBefore >= 1 && *life < 1) {
                objects::PayKillReward(EnemyKillReward(kind), GetEnemyPosition(i, kind));
                core::SpawnBurst(core::BurstKind::DEATH_PUFF, RectCentre(hitBox), 1);
            }
        }
    }
}

}  // namespace enemies

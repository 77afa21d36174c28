#include "enemies/Enemies.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/Particles.hpp"
#include "core/Tween.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/FlyingKnight.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Goddess.hpp"
#include "enemies/King.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Plant.hpp"
#include "enemies/Slime.hpp"
#include "enemies/Trash.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "world/Camera.hpp"
#include "world/Containers.hpp"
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

// ---- the answers every kind gives, read off its record ----
// A kind answers with its own overload (GetHitBox, GetAttackBox, IsAttackActive,
// BlowOf, EndAttack, OnParried, IsDead, ...) where it has one; the defaults below are
// what most kinds share.

template <class R>
sf::Sprite* SpriteAt(int i)
{
    return &EnemyAt<R>(i).body.sprite;
}

template <class R>
int* LifeAt(int i)
{
    return &EnemyAt<R>(i).body.life;
}

template <class R>
int ContainerIdAt(int i)
{
    return EnemyAt<R>(i).body.containerId;
}

template <class R>
int StateAt(int i)
{
    return static_cast<int>(EnemyAt<R>(i).body.state);
}

template <class R>
bool IsDeadAt(int i)
{
    const R& r = EnemyAt<R>(i);
    if constexpr (requires { IsDead(r); })
        return IsDead(r);
    else if constexpr (requires { StateOf<R>::DEAD; })
        return r.body.state == StateOf<R>::DEAD;
    else
        return false;  // a kind without a DEAD state never dies
}

template <class R>
sf::FloatRect HitBoxAt(int i)
{
    const R& r = EnemyAt<R>(i);
    if constexpr (requires { GetHitBox(r); })
        return GetHitBox(r);
    else
        return r.body.hitBox.getGlobalBounds();  // its own box, where its update left it
}

template <class R>
int AttackBoxCountAt(int i)
{
    const R& r = EnemyAt<R>(i);
    if constexpr (requires { GetAttackBoxCount(r); })
        return GetAttackBoxCount(r);
    else
        return 1;
}

template <class R>
sf::FloatRect AttackBoxAt(int i, int projectileIndex, sf::RectangleShape& scratch)
{
    R& r = EnemyAt<R>(i);
    if constexpr (requires { GetAttackBox(r, projectileIndex); })
        return GetAttackBox(r, projectileIndex);
    else if constexpr (requires { GetAttackBox(r, scratch); })
        return GetAttackBox(r, scratch);  // computed in the registry's shape
    else
        return GetAttackBox(r);
}

template <class R>
bool IsAttackActiveAt(int i)
{
    return IsAttackActive(EnemyAt<R>(i));
}

template <class R>
Blow BlowInState(int state)
{
    if constexpr (requires { BlowOf(StateOf<R>{}); })
        return BlowOf(static_cast<StateOf<R>>(state));
    else
        return {};  // hurts by its own rule, not by its state
}

template <class R>
Blow BlowAt(int i)
{
    const R& r = EnemyAt<R>(i);
    if constexpr (requires { BlowOf(r); })
        return BlowOf(r);
    else
        return BlowInState<R>(static_cast<int>(r.body.state));
}

template <class R>
void EndAttackAt(int i, int projectileIndex)
{
    R& r = EnemyAt<R>(i);
    if constexpr (requires { EndAttack(r, projectileIndex); })
        EndAttack(r, projectileIndex);
    else if constexpr (requires { EndAttack(r); })
        EndAttack(r);
    else
        r.body.canHit = false;  // one attack hurts at most once
}

// What a parry does to the attacker, besides ending its blow.
template <class R>
void ParriedAt(int i)
{
    if constexpr (requires { OnParried(EnemyAt<R>(i)); })
        OnParried(EnemyAt<R>(i));
}

template <class R>
void TraceAt(int i, nlohmann::json& entry)
{
    if constexpr (requires { AddTraceFields(EnemyAt<R>(i), entry); })
        AddTraceFields(EnemyAt<R>(i), entry);
}

// ---- the list of a kind ----

// How a kind's list runs and where it stands: bits of a row's flags.
constexpr unsigned kPushedBySolids = 1u << 0;        // walls push it out and its container holds it
constexpr unsigned kActsAtAnyDistance = 1u << 1;     // no activity range
constexpr unsigned kUpdatedLastFirst = 1u << 2;      // its list runs from the last enemy to the first
constexpr unsigned kDrawnBehindTiles = 1u << 3;      // the back pass draws it
constexpr unsigned kLoadedWithFirstSpawn = 1u << 4;  // its large sheets come with its arena and go with it
constexpr unsigned kHasNoLife = 1u << 5;             // cannot be hurt: no life for the bars or the blows

template <class R>
void UpdateList(float dt, sf::Vector2f target, unsigned flags)
{
    // Out of the activity range an enemy stands frozen on its current frame.
    const auto step = [&](R& r) {
        if ((flags & kActsAtAnyDistance) != 0 || IsInActivityRange(target, r.body.sprite.getPosition()))
            UpdateEnemy(r, dt, target);
    };
    if ((flags & kUpdatedLastFirst) != 0) {
        for (int i = EnemyCount<R>() - 1; i >= 0; --i)
            step(EnemyAt<R>(i));
    } else {
        for (const std::unique_ptr<R>& r : enemyList<R>)
            step(*r);
    }
}

template <class R>
void DrawList(sf::RenderTarget& target, bool showHitboxes)
{
    for (const std::unique_ptr<R>& r : enemyList<R>) {
        if constexpr (requires { DrawEnemy(target, *r, showHitboxes); }) {
            DrawEnemy(target, *r, showHitboxes);
        } else {
            const Tell* tell = nullptr;
            if constexpr (requires { r->tell; })
                tell = &r->tell;
            DrawBody(target, r->body.sprite, tell, showHitboxes ? &r->body.hitBox : nullptr);
        }
    }
    if constexpr (requires { DrawSharedShapes(target, std::type_identity<R>{}); }) {
        if (showHitboxes && !enemyList<R>.empty())
            DrawSharedShapes(target, std::type_identity<R>{});
    }
}

// ---- the table ----

using AddFunction = void (*)(sf::Vector2f position, int containerId, int biome);

template <void (*Add)(sf::Vector2f, int)>
void AddWithoutBiome(sf::Vector2f position, int containerId, int)
{
    Add(position, containerId);
}

struct KindRow {
    EnemyKind kind;
    const char* bossTitle;
    int killReward;  // money for a kill
    unsigned flags;
    void (*loadAssets)();
    void (*destroyAssets)();
    AddFunction add;
    const char* addFailure;  // printed when its list cannot grow; null: silent

    int (*count)();
    void (*clear)();
    void (*update)(float dt, sf::Vector2f target, unsigned flags);
    void (*draw)(sf::RenderTarget& target, bool showHitboxes);
    sf::Sprite* (*sprite)(int i);
    int* (*life)(int i);
    int (*containerId)(int i);
    int (*state)(int i);
    bool (*isDead)(int i);
    sf::FloatRect (*hitBox)(int i);
    int (*attackBoxCount)(int i);
    sf::FloatRect (*attackBox)(int i, int projectileIndex, sf::RectangleShape& scratch);
    bool (*isAttackActive)(int i);
    Blow (*blow)(int i);
    Blow (*blowInState)(int state);
    void (*endAttack)(int i, int projectileIndex);
    void (*parried)(int i);
    void (*trace)(int i, nlohmann::json& entry);

    template <class R>
    static constexpr KindRow Of(EnemyKind kind, const char* bossTitle, int killReward, unsigned flags,
                                void (*loadAssets)(), void (*destroyAssets)(), AddFunction add,
                                const char* addFailure = nullptr)
    {
        return {.kind = kind,
                .bossTitle = bossTitle,
                .killReward = killReward,
                .flags = flags,
                .loadAssets = loadAssets,
                .destroyAssets = destroyAssets,
                .add = add,
                .addFailure = addFailure,
                .count = EnemyCount<R>,
                .clear = ClearEnemyList<R>,
                .update = UpdateList<R>,
                .draw = DrawList<R>,
                .sprite = SpriteAt<R>,
                .life = LifeAt<R>,
                .containerId = ContainerIdAt<R>,
                .state = StateAt<R>,
                .isDead = IsDeadAt<R>,
                .hitBox = HitBoxAt<R>,
                .attackBoxCount = AttackBoxCountAt<R>,
                .attackBox = AttackBoxAt<R>,
                .isAttackActive = IsAttackActiveAt<R>,
                .blow = BlowAt<R>,
                .blowInState = BlowInState<R>,
                .endAttack = EndAttackAt<R>,
                .parried = ParriedAt<R>,
                .trace = TraceAt<R>};
    }
};

// Printed on stderr by the Nomad's and the Slime's adds when the list cannot grow.
constexpr const char* kReallocFailure = "Erreur realloc dans AddNomadEnemy\n";

// The kinds, in kind order: the order of every update, draw and lookup over
// all of them. Adding a kind is one row here, one EnemyKind value and its file pair.
constexpr KindRow kKindTable[kEnemyKindCount] = {
    KindRow::Of<Frog>(EnemyKind::FROG, "The Frog", 10, kPushedBySolids,
                      LoadFrogAssets, DestroyFrogAssets, AddWithoutBiome<AddFrog>),
    KindRow::Of<King>(EnemyKind::KING, "Zevazodez : The City's Guardian", 250,
                      kPushedBySolids | kUpdatedLastFirst | kLoadedWithFirstSpawn,
                      LoadKingAssets, DestroyKingAssets, AddWithoutBiome<AddKingEnemy>),
    KindRow::Of<Nomad>(EnemyKind::NOMAD, "The Lost Nomad", 60, kPushedBySolids | kUpdatedLastFirst,
                       LoadNomadAssets, DestroyNomadAssets, AddWithoutBiome<AddNomadEnemy>, kReallocFailure),
    KindRow::Of<Trash>(EnemyKind::TRASH, "The Forgotten Warrior", 30, kPushedBySolids,
                       LoadTrashAssets, DestroyTrashAssets, AddTrash),
    KindRow::Of<Slime>(EnemyKind::SLIME, "The Amber Glutton", 20, kPushedBySolids | kUpdatedLastFirst,
                       LoadSlimeAssets, DestroySlimeAssets, AddSlime, kReallocFailure),
    KindRow::Of<Plant>(EnemyKind::PLANT, "The Carnivorous Plant", 0, kDrawnBehindTiles | kHasNoLife,
                       LoadPlantAssets, DestroyPlantAssets, AddWithoutBiome<AddPlant>),
    KindRow::Of<FlyingKnight>(EnemyKind::FLYING_KNIGHT, "The Empty Armor", 80, kPushedBySolids | kUpdatedLastFirst,
                              LoadFlyingKnightAssets, DestroyFlyingKnightAssets, AddWithoutBiome<AddFlyingKnight>),
    KindRow::Of<Goddess>(EnemyKind::GODDESS, "The Goddess", 0, kActsAtAnyDistance | kLoadedWithFirstSpawn,
                         LoadGoddessAssets, DestroyGoddessAssets, AddWithoutBiome<AddGoddess>),
};

constexpr bool IsTableInKindOrder()
{
    for (int k = 0; k < kEnemyKindCount; ++k) {
        if (static_cast<int>(kKindTable[k].kind) != k)
            return false;
    }
    return true;
}
static_assert(IsTableInKindOrder(), "a kind's row stands at its EnemyKind number");

bool IsValidKind(EnemyKind kind)
{
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kEnemyKindCount;
}

// The row of a valid kind.
const KindRow& Row(EnemyKind kind) { return kKindTable[static_cast<int>(kind)]; }

struct Registry {
    core::EffectPool bloodEffects;
    // Enemy attack boxes are computed here, one at a time.
    std::optional<sf::RectangleShape> attackBox;
    // Which of the kinds loaded with their first spawn are loaded now.
    std::array<bool, kEnemyKindCount> lazyAssetsLoaded{};
    std::vector<int> collisionCandidates;  // scratch of the solid-box queries, kept to save allocations
};

Registry registry;

// A live record of that kind at that index.
bool Exists(int index, EnemyKind kind) { return index >= 0 && index < GetEnemyCount(kind); }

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

void LoadKindAssets(const KindRow& row)
{
    row.loadAssets();
    if ((row.flags & kLoadedWithFirstSpawn) != 0)
        registry.lazyAssetsLoaded[static_cast<int>(row.kind)] = true;
}

}  // namespace

bool IsInActivityRange(sf::Vector2f target, sf::Vector2f position)
{
    return std::fabs(target.x - position.x) < kActivityRangeX || std::fabs(target.y - position.y) < kActivityRangeY;
}

const char* EnemyBossTitle(int kind)
{
    if (kind < 0 || kind >= kEnemyKindCount)
        return "Enemy";
    return kKindTable[kind].bossTitle;
}

int EnemyContactDamage(EnemyKind kind, int state)
{
    return IsValidKind(kind) ? Row(kind).blowInState(state).damage : 0;
}

bool CanEnemyAttackBeParried(EnemyKind kind, int state)
{
    return IsValidKind(kind) && Row(kind).blowInState(state).parryable;
}

int EnemyKillReward(EnemyKind kind) { return IsValidKind(kind) ? Row(kind).killReward : 0; }

// ---- lookups ----

int GetEnemyCount(EnemyKind kind) { return IsValidKind(kind) ? Row(kind).count() : 0; }

sf::Sprite* GetEnemySprite(int index, EnemyKind kind)
{
    return Exists(index, kind) ? Row(kind).sprite(index) : nullptr;
}

sf::FloatRect GetEnemyHitBox(int index, EnemyKind kind)
{
    return Exists(index, kind) ? Row(kind).hitBox(index) : sf::FloatRect{};
}

int GetEnemyAttackBoxCount(int index, EnemyKind kind)
{
    return Exists(index, kind) ? Row(kind).attackBoxCount(index) : 0;
}

sf::FloatRect GetEnemyAttackBox(int index, int projectileIndex, EnemyKind kind)
{
    return Exists(index, kind) ? Row(kind).attackBox(index, projectileIndex, AttackBoxShape()) : sf::FloatRect{};
}

int* GetEnemyLife(int index, EnemyKind kind)
{
    if (!Exists(index, kind) || (Row(kind).flags & kHasNoLife) != 0)
        return nullptr;
    return Row(kind).life(index);
}

int GetEnemyContainerId(int index, EnemyKind kind)
{
    return Exists(index, kind) ? Row(kind).containerId(index) : 0;
}

bool IsEnemyAttackActive(int index, EnemyKind kind) { return Exists(index, kind) && Row(kind).isAttackActive(index); }

bool IsEnemyDead(int index, EnemyKind kind) { return Exists(index, kind) && Row(kind).isDead(index); }

sf::Vector2f GetEnemyPosition(int index, EnemyKind kind)
{
    const sf::Sprite* sprite = GetEnemySprite(index, kind);
    return sprite != nullptr ? sprite->getPosition() : sf::Vector2f(0.f, 0.f);
}

void EndEnemyAttack(int index, int projectileIndex, EnemyKind kind)
{
    if (Exists(index, kind))
        Row(kind).endAttack(index, projectileIndex);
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

int GetEnemyState(int index, EnemyKind kind) { return Exists(index, kind) ? Row(kind).state(index) : 0; }

nlohmann::json TraceEnemies()
{
    nlohmann::json list = nlohmann::json::array();
    for (const KindRow& row : kKindTable) {
        for (int i = 0; i < row.count(); ++i) {
            const sf::Vector2f p = GetEnemyPosition(i, row.kind);
            const int* life = GetEnemyLife(i, row.kind);
            nlohmann::json entry = {{"kind", static_cast<int>(row.kind)},
                                    {"index", i},
                                    {"x", p.x},
                                    {"y", p.y},
                                    {"state", row.state(i)},
                                    {"life", life != nullptr ? *life : 0}};
            row.trace(i, entry);
            list.push_back(std::move(entry));
        }
    }
    return list;
}

int CountDeadEnemies()
{
    int dead = 0;
    for (const KindRow& row : kKindTable) {
        for (int i = 0; i < row.count(); ++i)
            dead += row.isDead(i) ? 1 : 0;
    }
    return dead;
}

void FadeEnemyHitFlash(float dt)
{
    for (const KindRow& row : kKindTable) {
        for (int i = 0; i < row.count(); ++i) {
            sf::Sprite& sprite = *row.sprite(i);
            if (sprite.getColor() != sf::Color::White)
                core::FadeSpriteColor(sprite, sf::Color::White, dt, kHitFlashFadeRate);
        }
    }
}

core::EffectPool& GetBloodEffects() { return registry.bloodEffects; }

// ---- lifecycle ----

void LoadEnemyAssets()
{
    for (const KindRow& row : kKindTable) {
        if ((row.flags & kLoadedWithFirstSpawn) == 0)
            LoadKindAssets(row);
    }
    core::LoadEffectPool(registry.bloodEffects, kBloodDesc);
}

void DestroyEnemies()
{
    for (const KindRow& row : kKindTable)
        row.destroyAssets();
    registry.lazyAssetsLoaded = {};
    registry.attackBox.reset();
    core::DestroyEffectPool(registry.bloodEffects);
}

bool AddEnemyFromSpawn(int enemyType, sf::Vector2f position, int containerId, int biome)
{
    if (enemyType < 0 || enemyType >= kEnemyKindCount)
        return false;  // any other number adds nothing
    const KindRow& row = kKindTable[enemyType];
    if ((row.flags & kLoadedWithFirstSpawn) != 0 && !registry.lazyAssetsLoaded[enemyType])
        LoadKindAssets(row);
    const int before = row.count();
    try {
        row.add(position, containerId, biome);
    } catch (const std::bad_alloc&) {
        // the list could not grow: nothing is added
        if (row.addFailure != nullptr)
            std::fprintf(stderr, "%s", row.addFailure);
    }
    return row.count() > before;
}

void ClearEnemies()
{
    for (const KindRow& row : kKindTable)
        row.clear();
    for (const KindRow& row : kKindTable) {
        bool& loaded = registry.lazyAssetsLoaded[static_cast<int>(row.kind)];
        if (loaded) {
            row.destroyAssets();
            loaded = false;
        }
    }
}

void UpdateEnemyKind(EnemyKind kind, float dt, sf::Vector2f target)
{
    if (IsValidKind(kind))
        Row(kind).update(dt, target, Row(kind).flags);
}

void DrawEnemyKind(EnemyKind kind, sf::RenderTarget& target, bool showHitboxes)
{
    if (IsValidKind(kind))
        Row(kind).draw(target, showHitboxes);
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
    for (const KindRow& row : kKindTable) {
        if ((row.flags & kPushedBySolids) == 0)
            continue;
        for (int i = 0; i < row.count(); ++i) {
            sf::Sprite& sprite = *row.sprite(i);
            if (!IsInActivityRange(target, sprite.getPosition()))
                continue;
            const sf::FloatRect r0 = row.hitBox(i);
            if (world::room)
                PushOutOfSolids(sprite, r0, world::room->collisions);
            world::ClampToContainer(&sprite, core::MoveTag::SPRITE, r0, true, row.containerId(i));
        }
    }

    for (const KindRow& row : kKindTable)
        row.update(dt, target, row.flags);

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
    // The Plants grow out of the ground behind the main tiles; the Goddess,
    // last in the front pass, flies over the walls at her arena's ends and
    // stays in sight whenever she can hurt the hero.
    for (const KindRow& row : kKindTable) {
        const bool behind = (row.flags & kDrawnBehindTiles) != 0;
        if (behind ? drawBack : drawFront)
            row.draw(target, world::showHitboxes);
    }
    core::DrawEffects(target, registry.bloodEffects);  // blood in both passes
}

// ---- combat ----

sf::Vector2f NoHeroTarget() { return {kNoHeroCoordinate, kNoHeroCoordinate}; }

bool ResolveEnemyAttacks()
{
    if (!player::IsPlayerLoaded())
        return false;
    // The hero takes no damage while a door crossing or boss introduction
    // holds it without control.
    if (world::roomSwitch.isRoomTransition)
        return false;
    // Nor in the arrival grace after a door crossing.
    if (player::IsArrivalGraceRunning(player::GetPlayer()))
        return false;
    return ResolveEnemyAttacks(player::GetPlayer());
}

bool ResolveEnemyAttacks(player::Player& hero)
{
    bool struck = false;
    const sf::FloatRect heroBox = player::GetPlayerHitBoxBounds(hero);
    for (const KindRow& row : kKindTable) {
        for (int i = 0; i < row.count(); ++i) {
            if (!row.isAttackActive(i))
                continue;
            const int boxCount = row.attackBoxCount(i);
            for (int j = 0; j < boxCount; ++j) {
                const sf::FloatRect attack = row.attackBox(i, j, AttackBoxShape());
                if (!attack.intersects(heroBox) || hero.body.state == player::PlayerState::DEAD)
                    continue;

                const sf::Vector2f enemyPosition = row.sprite(i)->getPosition();
                const Blow blow = row.blow(i);
                if (hero.body.state == player::PlayerState::PARRY && blow.parryable) {
                    player::ApplyPlayerParry(hero, enemyPosition);
                    row.parried(i);
                    // the parry punches the camera in
                    world::camera.view.setSize(world::CurrentTargetSize() * kParryZoom);
                } else {
                    if (!hero.isGodMode) {
                        // Inside the invulnerability after a hit the attack goes
                        // on unspent: it may still land once that is over.
                        if (!player::TryDamagePlayer(hero, blow.damage))
                            continue;
                        player::ApplyPlayerHurt(hero, enemyPosition);
                    }
                    struck = true;  // the HUD flashes, god mode or not
                }
                row.endAttack(i, j);
            }
        }
    }
    return struck;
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

    for (const KindRow& row : kKindTable) {
        const EnemyKind kind = row.kind;
        for (int i = 0; i < row.count(); ++i) {
            if (row.isDead(i))
                continue;
            const sf::FloatRect hitBox = row.hitBox(i);
            if (!hitBox.intersects(blow))
                continue;

            int* life = GetEnemyLife(i, kind);  // the Plant has none and is not touched
            const int lifeBefore = life != nullptr ? *life : 0;
            if (life != nullptr)
                *life -= damage;
            SpawnBlood(hitBox, heroX);
            SpawnHitSparks(hitBox, blow, hero.sprite.getScale().x <= 0.f ? -1 : 1);
            player::ApplyPlayerHitLanded(hero);
            row.sprite(i)->setColor(sf::Color::Red);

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

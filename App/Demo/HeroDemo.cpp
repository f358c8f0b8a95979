/*
 * Spawns a hero beside a tree, plays a recorded finger script into the input system and prints
 * what follows from it. RunHeroDemo loads the assets, hooks printing handlers to the hero and the
 * tree, and plays the first five seconds for the harvest. It then spawns an opponent near the spot
 * where the hero ended up and plays six more seconds for the fight. One Player serves both runs,
 * so the script goes on where the first run stopped.
 */
#include "App/Demo/HeroDemo.h"

#include <cstdio>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Resources/Resources.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/Harvestable.h"
#include "Game/City/ResourcesContainer.h"

namespace Demo {

// One recorded moment of the joystick finger: put down or moved to `touch` (pixels), or lifted.
struct InputStep {
    // Counted from the start of the script, not from the start of the game.
    float seconds = 0.f;
    Engine::Vector2 touch;
    bool release = false;

    BOOST_DESCRIBE_CLASS(InputStep, (), (seconds, touch, release), (), ())
};

// A recorded input script: the finger's moments in time order.
class InputRecording : public Engine::Object {
public:
    std::vector<InputStep> steps;

    BOOST_DESCRIBE_CLASS(InputRecording, (Engine::Object), (steps), (), ())
};

}  // namespace Demo

ENGINE_REGISTER_TYPE(Demo::InputRecording, Engine::Object, "Demo.InputRecording")

namespace Demo {
namespace {

constexpr int kFinger = 0;

int Frame() {
    return Engine::Time::frameCount();
}

// Gives the ground position, x and z; the height is left out.
std::string At(const Engine::Vector3& p) {
    return "(" + Engine::Text::Format(p.x, "F1") + ", " + Engine::Text::Format(p.z, "F1") + ")";
}

Harvestable* TreeToHarvest() {
    for (Harvestable* node : Engine::FindObjectsOfType<Harvestable>())
        if (node->ResourceType() == Resource::ResourceType::AppleWood && !node->IsEmpty()) return node;
    return nullptr;
}

// Plays the recording from `start` (seconds of game time) for `seconds`, feeding the finger before each
// frame.
class Player {
public:
    // The steps are copied, so playing them does not depend on the recording object afterwards.
    explicit Player(const InputRecording& recording) : steps(recording.steps) {}

    void Run(float seconds, float frameTime) {
        // Adding a half rounds to the nearest frame: at 0.02 s a frame, 5 s give 250 frames even
        // if the division lands just below 250. The frame time must be above zero.
        const int frames = static_cast<int>(seconds / frameTime + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            // A moment goes to the frame nearest to it. With 0.02 s frames and 0.10 s elapsed, a
            // step at 0.105 is fed now and one at 0.115 waits for the next frame. Steps that fall
            // on one frame are fed together, in list order, and a step that is not yet due holds
            // back those behind it.
            while (next < steps.size() && steps[next].seconds <= elapsed + frameTime * 0.5f)
                Feed(steps[next++]);
            Engine::Application::RunFrames(1, frameTime);
            elapsed += frameTime;
        }
    }

private:
    static void Feed(const InputStep& step) {
        if (step.release)
            Engine::InputScript::Release(kFinger);
        else
            Engine::InputScript::Touch(kFinger, step.touch);
    }

    std::vector<InputStep> steps;
    // This index and `elapsed` outlive a single Run, which lets a later call carry on with the
    // script.
    size_t next = 0;
    float elapsed = 0.f;
};

// Handlers added with the hero as owner leave no token here. The tree's handler is added without
// an owner, so its token goes into `hooks` for the caller to remove.
void Watch(PlayerCharacter& hero, Harvestable& tree, std::vector<Engine::EventToken>& hooks) {
    if (EquipmentManager* manager = hero.EquipmentManager())
        manager->OnEquipped.Add(&hero, [](Equipment& item) {
            std::printf("  [frame %d] hero takes the %s in hand\n", Frame(),
                        item.gameObject().name().c_str());
        });
    if (PlayerCharacterAnimator* animator = hero.CharacterAnimator()) {
        animator->OnHarvestHit.Add(&hero,
                                   [] { std::printf("  [frame %d] harvest hit (animation)\n", Frame()); });
        animator->OnAttackStart.Add(&hero, [] { std::printf("  [frame %d] sword swing lands\n", Frame()); });
    }
    hooks.push_back(tree.OnHit.Add([](Harvestable& node) {
        std::printf("  [frame %d] tree hit: %d harvest points left in its state\n", Frame(),
                    node.CurrentHealthPoints());
    }));
    if (ResourcesContainer* wallet = hero.Wallet())
        wallet->OnAddResource.Add(&hero, [wallet](Resource::ResourceType kind, int amount) {
            std::printf("  [frame %d] pickup booked: +%d %s, wallet %d\n", Frame(), amount,
                        Resource::TypeName(kind).c_str(), wallet->GetCurrentAmount(kind));
        });
    // The handler keeps the last target in its own state and prints on a change alone. It starts
    // at null, so a first report of no target prints nothing.
    if (PlayerController* controller = hero.Controller())
        controller->OnNewTarget.Add(&hero, [last = static_cast<Game::Character*>(nullptr)](
                                               Game::Character* t) mutable {
            if (t == last) return;
            last = t;
            std::printf("  [frame %d] target: %s\n", Frame(), t ? t->gameObject().name().c_str() : "none");
        });
}

// Each entry brings its own leading space, as does " empty", because the caller's format writes
// "wallet%s" without one. Kinds with nothing in them are skipped, and a null wallet reads as
// empty.
std::string WalletText(const ResourcesContainer* wallet) {
    std::string text;
    if (wallet)
        for (const ResourceValue* value : wallet->CurrentValues())
            if (value->Current() > 0)
                text += " " + Resource::TypeName(value->Type()) + " " + std::to_string(value->Current());
    return text.empty() ? " empty" : text;
}

void WatchOpponent(Game::Character& opponent) {
    // A loss arrives as a negative change and is printed with its sign turned: -2.5 reads "for
    // 2.50".
    opponent.OnHealthChanged.Add(&opponent, [&opponent](float change, bool critical) {
        std::printf("  [frame %d] hit %s for %s%s, health %s\n", Frame(),
                    opponent.gameObject().name().c_str(), Engine::Text::Format(-change, "F2").c_str(),
                    critical ? " (critical)" : "",
                    Engine::Text::Format(opponent.CurrentHealth(), "F2").c_str());
    });
    opponent.OnDeath.Add(&opponent, [&opponent] {
        std::printf("  [frame %d] %s is killed\n", Frame(), opponent.gameObject().name().c_str());
    });
}

}  // namespace

void RunHeroDemo(float frameTime) {
    std::printf("the hero on the joystick:\n");
    auto* heroTemplate = Engine::Resources::Load<Engine::GameObject>("Characters/Hero/Hero");
    auto* opponentTemplate =
        Engine::Resources::Load<Engine::GameObject>("Characters/Training/TrainingOpponent");
    auto* recording = Engine::Resources::Load<InputRecording>("Demo/HeroInput");
    Harvestable* tree = TreeToHarvest();
    // Checked before anything is spawned, so a missing asset leaves the scene as it was.
    if (!heroTemplate || !opponentTemplate || !recording || !tree) {
        std::printf("  the hero, the training opponent, the input script or a tree is missing\n");
        return;
    }
    const Engine::Vector3 treeAt = tree->transform().position();
    // On the tree's cell, a step away from it: the walk ends against its trunk.
    const Engine::Vector3 start{treeAt.x - 1.5f, 0.f, treeAt.z};
    Engine::GameObject& heroObject =
        Engine::Instantiate(*heroTemplate, start, Engine::Quaternion::identity());
    heroObject.SetName("Hero");
    auto* hero = heroObject.GetComponent<PlayerCharacter>();
    if (!hero) {
        std::printf("  the hero template has no player character\n");
        return;
    }
    // The demo walks the level's plane, as the teleporters do, without falling.
    hero->SetApplyGravity(false);
    std::vector<Engine::EventToken> hooks;
    Watch(*hero, *tree, hooks);
    std::printf("  [frame %d] hero at %s, tree %s at %s\n", Frame(), At(start).c_str(),
                tree->gameObject().name().c_str(), At(treeAt).c_str());

    Player input(*recording);
    input.Run(5.f, frameTime);
    std::printf("  [frame %d] hero at %s; tree %s; wallet%s\n", Frame(),
                At(hero->transform().position()).c_str(), tree->IsEmpty() ? "emptied" : "still standing",
                WalletText(hero->Wallet()).c_str());

    // Measured from where the hero stands after the first run, 1.5 units towards lower z. The
    // script's later pushes are relative to that spot, so changing the walk also changes where the
    // fight takes place.
    const Engine::Vector3 ahead = hero->transform().position() + Engine::Vector3{0.f, 0.f, -1.5f};
    Engine::GameObject& opponentObject =
        Engine::Instantiate(*opponentTemplate, ahead, Engine::Quaternion::identity());
    opponentObject.SetName("TrainingOpponent");
    auto* opponent = opponentObject.GetComponent<Game::Character>();
    if (opponent) WatchOpponent(*opponent);
    std::printf("  [frame %d] training opponent at %s\n", Frame(), At(ahead).c_str());
    // Covers seconds 5 to 11 of the script. The run has a fixed length and does not stop when the
    // opponent dies.
    input.Run(6.f, frameTime);
    std::printf("  [frame %d] hero at %s, health %s, opponent %s\n", Frame(),
                At(hero->transform().position()).c_str(),
                Engine::Text::Format(hero->CurrentHealth(), "F2").c_str(),
                opponent && opponent->IsDead() ? "dead" : "alive");
    // The tree belongs to the level and outlives this function, so its handlers are removed by
    // token.
    for (const Engine::EventToken& hook : hooks) tree->OnHit.Remove(hook);
}

}  // namespace Demo

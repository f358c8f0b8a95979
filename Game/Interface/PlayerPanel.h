/*
 * Holds the event names, the button slots and the handlers that join them. World code raises a
 * Show or Hide name, the matching private handler switches its button, and a press sends one of
 * the first five names back. The public setters switch a button directly, without the combat test
 * that the Show handlers make.
 */
#pragma once
// The context buttons shown while the hero stands near something he can act on (a chest, a biome door, a
// shortcut character, a shortcut) and the construction-cell button. World objects show and hide them through
// interface events; each press raises an event back to whoever listens. None is shown during a combat.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Game/Interface/PlayerInterfacePanel.h"

// The Ref member needs only this declaration here; PlayerPanel.cpp includes the full type to call
// the hero.
class PlayerCharacter;

class PlayerPanel : public PlayerInterfacePanel {
public:
    static inline const std::string ConstructionCellEventName = "ConstructionCellSelect";
    // The text differs from the constant's name, so listeners should use the constant rather than
    // retype it.
    static inline const std::string OnOpenChest = "OpenChestEvent";
    static inline const std::string OnOpenBiomeDoor = "OnOpenBiomeDoor";
    static inline const std::string OnShortcutPay = "OnShortcutPay";
    static inline const std::string OnShortcutButtonClicked = "OnShortcutButtonClicked";
    // From here on the names are received by this panel, not raised by it; each has its entry in
    // kHandled.
    static inline const std::string BiomeDoorButtonShow = "BiomeDoorButtonShow";
    static inline const std::string BiomeDoorButtonHide = "BiomeDoorButtonHide";
    static inline const std::string ShortcutCharacterButtonShow = "ShortcutCharacterButtonShow";
    static inline const std::string ShortcutCharacterButtonHide = "ShortcutCharacterButtonHide";
    static inline const std::string ChestButtonShow = "ChestButtonShow";
    static inline const std::string ChestButtonHide = "ChestButtonHide";
    static inline const std::string ShortcutButtonShow = "ShortcutButtonShow";
    static inline const std::string ShortcutButtonHide = "ShortcutButtonHide";

    // Authored; any may be absent.
    Engine::Ref<Engine::Button> constructionCellButton;
    Engine::Ref<Engine::Button> openChestButton;
    Engine::Ref<Engine::Button> openBiomeDoorButton;
    Engine::Ref<Engine::Button> shortcutCharacterButton;
    Engine::Ref<Engine::Button> shortcutButton;

    void Start() override;
    void OnDestroy() override;

    void SetOpenChestButtonEnabled(bool enabled) { SetButtonEnabled(openChestButton.get(), enabled); }
    void SetBiomeDoorButtonEnabled(bool enabled) { SetButtonEnabled(openBiomeDoorButton.get(), enabled); }
    void SetShortcutCharacterButtonEnabled(bool enabled) {
        SetButtonEnabled(shortcutCharacterButton.get(), enabled);
    }
    void SetShortcutButtonEnabled(bool enabled) { SetButtonEnabled(shortcutButton.get(), enabled); }
    // Unlike the setters above, this one has no effect while the component is disabled.
    void SetBuyBuildingEnabled(bool enabled);
    // Covers the four context buttons; the construction-cell button keeps its state.
    void HideButtons();

protected:
    void OnPanelAwake() override;

private:
    // Ties an event name to the member that handles it. The id points at one of the static strings
    // above, so no text is copied.
    struct Handled {
        const std::string* id;
        void (PlayerPanel::*handler)(const InterfaceEvent&);
    };
    // Four buttons with a show and a hide each make 4 x 2 = 8 entries. Raising the size without
    // adding entries would leave null ids, which the loops in OnPanelAwake and OnDestroy
    // dereference.
    static const Handled kHandled[8];

    // Accepts null, which is what lets the authored slots stay empty.
    static void SetButtonEnabled(Engine::Button* button, bool enabled);
    bool HeroInCombat() const;

    void OnChestButtonShow(const InterfaceEvent&);
    // Hide requests need no combat test, since hiding is allowed at any time.
    void OnChestButtonHide(const InterfaceEvent&) { SetOpenChestButtonEnabled(false); }
    void OnBiomeDoorButtonShow(const InterfaceEvent&);
    void OnBiomeDoorButtonHide(const InterfaceEvent&) { SetBiomeDoorButtonEnabled(false); }
    void OnShortcutCharacterButtonShow(const InterfaceEvent&);
    void OnShortcutCharacterButtonHide(const InterfaceEvent&) { SetShortcutCharacterButtonEnabled(false); }
    void OnShortcutButtonShow(const InterfaceEvent&);
    void OnShortcutButtonHide(const InterfaceEvent&) { SetShortcutButtonEnabled(false); }

    // Set in OnPanelAwake, so it is ready when Start hooks the combat.
    Engine::Ref<PlayerCharacter> player;

    BOOST_DESCRIBE_CLASS(PlayerPanel, (PlayerInterfacePanel),
                         (constructionCellButton, openChestButton, openBiomeDoorButton,
                          shortcutCharacterButton, shortcutButton),
                         (), ())
};

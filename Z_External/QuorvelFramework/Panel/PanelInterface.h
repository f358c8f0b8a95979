#pragma once
// The animated panel's component. Its open and closed states are not built: it never counts as open,
// Open only calls its hook and Close warns.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Panel/PanelAnimator.h"

namespace Quorvel::Panel {

class PanelInterface : public Engine::Behaviour {
public:
    using PanelEvent = Engine::Event<>;
    PanelEvent OnPanelOpen;
    PanelEvent OnPanelClose;

    // Authored; nothing reads them yet.
    bool startEnabled = true;
    bool disableWhenClosed = true;

    bool IsOpen() const { return false; }
    PanelAnimator* Animator() const { return animator.get(); }
    void Open() { OnOpen(); }
    void Close();

    void Awake() override;

protected:
    virtual void OnClose() {}
    virtual void OnOpen() {}
    virtual void OnPanelAwake() {}

private:
    Engine::Ref<PanelAnimator> animator;

    BOOST_DESCRIBE_CLASS(PanelInterface, (Engine::Behaviour), (startEnabled, disableWhenClosed), (), ())
};

}  // namespace Quorvel::Panel

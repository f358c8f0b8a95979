/*
 * Creates the routine host on first use and returns the same one afterwards.
 */
#include "Z_External/QuorvelFramework/Async/AsyncOperation.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Async::AsyncOperationManager, Engine::Behaviour,
                     "Quorvel.Async.AsyncOperationManager")

namespace Quorvel::Async {

AsyncOperationManager& AsyncOperationManager::BehaviourInstance() {
    if (!IsValid())
        Engine::GameObject::Create("Generated_AsyncTaskManager").AddComponent<AsyncOperationManager>();
    // Relies on the added component having registered itself as the instance by now.
    return *Instance();
}

}  // namespace Quorvel::Async

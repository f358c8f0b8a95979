/*
 * Steps the application first and waits second, so the wait also covers tasks queued in this same
 * frame.
 */
#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Tasks/TaskScheduler.h"

namespace Demo {

void Tick(float frameTime) {
    Engine::Application::Tick(frameTime);
    Engine::TaskScheduler::WaitForIdle();
}

}  // namespace Demo

// vandrel: loads the world scene and plays the demo level headless from its recorded input script at a fixed
// frame time, printing each moment as it happens; then the parts the play does not reach yet, the save and a
// second boot from it. Exits non-zero when anything logged an error or the second boot differs.
// `vandrel --window` plays the world in a desktop window instead (where the build has one).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <boost/describe/enum_to_string.hpp>

#include "App/Demo/AmbienceDemo.h"
#include "App/Demo/BattleDemo.h"
#include "App/Demo/BelongingsDemo.h"
#include "App/Demo/CameraDemo.h"
#include "App/Demo/CityDemo.h"
#include "App/Demo/CityDisplayDemo.h"
#include "App/Demo/DemoFrame.h"
#include "App/Demo/DoorDemo.h"
#include "App/Demo/LevelPlay.h"
#include "App/Demo/MusicDemo.h"
#include "App/Demo/PanelsDemo.h"
#include "App/Demo/RegionDemo.h"
#include "App/Demo/SaveDemo.h"
#include "App/Demo/TutorialDemo.h"
#include "App/Demo/WorldFeedbackDemo.h"
#include "App/Demo/WorldInterfaceDemo.h"
#include "App/Demo/WorldReport.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/City/OpponentCity.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/Director.h"
#include "Game/World/RegionTracker.h"
#if VANDREL_WINDOW
#include "App/WindowRun.h"
#endif

namespace {

constexpr float kFrameTime = 1.f / 60.f;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0) {
#if VANDREL_WINDOW
        return RunWindow();
#else
        std::fprintf(stderr, "vandrel: this build has no window (configure with VANDREL_WINDOW=ON)\n");
        return EXIT_FAILURE;
#endif
    }
    // Whole lines in the order they happen, when the demo's lines and the console's share one terminal or
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    using namespace Engine;
    using namespace Demo;
    int errors = 0;
    // The demo prints the moments worth seeing; the console adds only its warnings and errors (the service
    // stand-ins' calls, one per haptic buzz or analytics event, stay off the terminal).
    Console::SetStderrLogsEnabled(false);
    Console::AddSink([&errors](const ConsoleLine& line) {
        errors += line.type == LogType::Error || line.type == LogType::Exception;
    });

    UseFreshDataFolder();
    Application::Start();
    std::printf("vandrel: world scene at a fixed step of %s s\n", Text::Format(kFrameTime, "0.0000").c_str());
    PrintLevelEventsAsRaised();
    ProvideResourceIcons();
    WatchTutorial();
    GiveAmbienceSilentLoops();
    SceneManager::LoadScene("World");
    Tick(kFrameTime);  // loads the scene and boots the level
    PrintWorld();
    WatchWorldFeedback();
    if (RegionTracker* tracker = FindObjectOfType<RegionTracker>()) PrintRegionEvents(*tracker);
    WatchMusic();
    WatchAmbience();
    if (Director* director = FindObjectOfType<Director>()) PrintDirectorSignals(*director);
    WatchWorldInterface();
    const bool played = PlayLevel(kFrameTime);

    std::printf("after the play:\n");
    if (PlayerCity* city = FindObjectOfType<PlayerCity>()) {
        PrintCity(*city);
        ReportCityDisplay(*city, kFrameTime);
    }
    for (const OpponentCity* opponent : FindObjectsOfType<OpponentCity>())
        std::printf("  opponent city %s: %s, %d buildings\n", opponent->gameObject().name().c_str(),
                    boost::describe::enum_to_string(opponent->CurrentState(), "?"),
                    static_cast<int>(opponent->cityBuildings.size()));
    PrintAmbient("ambient reached");
    // What the level cannot play yet: a battle camp, the battle music, the hero's fall and the settings.
    RunBattle(kFrameTime);
    PrintBelongings();
    DriveBattleMusic(kFrameTime);
    RunCameraDemo(kFrameTime);
    RunWorldInterface(kFrameTime);
    DrivePanels(kFrameTime);
    PrintTutorial();
    std::printf("save and second boot:\n");
    const int differences = SaveAndRebootLevel(kFrameTime);
    ReportDoorsAfterReboot();
    PrintTutorial();
    std::printf("summary: %s (%s)\n", played ? "level played" : "level NOT played", PlayedSummary().c_str());
    std::printf(
        "summary: %d frames (%s s of game time), %d parts differ after the second boot, errors logged: %d\n",
        Time::frameCount(), Text::Format(Time::time(), "F2").c_str(), differences, errors);
    Application::Quit();
    Application::Reset();  // the world goes, with every routine still waiting, before the process ends
    return played && errors == 0 && differences == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

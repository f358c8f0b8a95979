// vandrel: loads the world scene and runs it headless at a fixed frame time, printing each level event as it
// is raised and then what the level boot built. Exits non-zero when anything logged an error.
// `vandrel --window` plays the world in a desktop window instead (where the build has one).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <boost/describe/enum_to_string.hpp>

#include "App/Demo/BattleDemo.h"
#include "App/Demo/BelongingsDemo.h"
#include "App/Demo/CameraDemo.h"
#include "App/Demo/CityDemo.h"
#include "App/Demo/CityDisplayDemo.h"
#include "App/Demo/DoorDemo.h"
#include "App/Demo/HeroDemo.h"
#include "App/Demo/MusicDemo.h"
#include "App/Demo/PanelsDemo.h"
#include "App/Demo/RegionDemo.h"
#include "App/Demo/ResourceFlowDemo.h"
#include "App/Demo/SaveDemo.h"
#include "App/Demo/SiteSelectionDemo.h"
#include "App/Demo/TutorialDemo.h"
#include "App/Demo/WorldFeedbackDemo.h"
#include "App/Demo/WorldInterfaceDemo.h"
#include "App/Demo/WorldReport.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Vector3.h"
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
constexpr float kGameSeconds = 5.f;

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
    Console::AddSink([&errors](const ConsoleLine& line) {
        errors += line.type == LogType::Error || line.type == LogType::Exception;
    });

    UseFreshDataFolder();
    Application::Start();
    std::printf("vandrel: world scene, %s s of game time at a fixed step of %s s\n",
                Text::Format(kGameSeconds, "F1").c_str(), Text::Format(kFrameTime, "0.0000").c_str());
    PrintLevelEventsAsRaised();
    ProvideResourceIcons();
    WatchTutorial();
    SceneManager::LoadScene("World");
    const int frames = static_cast<int>(std::lround(kGameSeconds / kFrameTime));
    Application::Tick(kFrameTime);  // loads the scene and boots the level
    WatchWorldFeedback();
    RegionTracker* walker = FindObjectOfType<RegionTracker>();
    if (walker) PrintRegionEvents(*walker);
    WatchMusic();
    if (Director* director = FindObjectOfType<Director>()) PrintDirectorSignals(*director);
    WatchWorldInterface();
    for (int frame = 1; frame < frames; ++frame) {
        if (walker) walker->transform().SetPosition(WalkPosition(static_cast<float>(frame) / (frames - 1)));
        Application::Tick(kFrameTime);
    }

    std::printf("  frames: %d, game time %s s\n", Time::frameCount(),
                Text::Format(Time::time(), "F2").c_str());
    PrintWorld();
    if (PlayerCity* city = FindObjectOfType<PlayerCity>()) {
        PrintCity(*city);
        ReportCityDisplay(*city, kFrameTime);
        // Two constructions: the first unlocks the second tier, the second the third.
        for (int construction = 0; construction < 2; ++construction) {
            DriveConstruction(*city, kFrameTime);
            PrintCity(*city);
            ReportCityDisplay(*city, kFrameTime);
        }
        RunResourceFlow(*city, kFrameTime);
    } else {
        std::printf("  no player city in the scene\n");
    }
    RunBattle(kFrameTime);
    for (const OpponentCity* opponent : FindObjectsOfType<OpponentCity>())
        std::printf("  opponent city %s: %s, %d buildings\n", opponent->gameObject().name().c_str(),
                    boost::describe::enum_to_string(opponent->CurrentState(), "?"),
                    static_cast<int>(opponent->cityBuildings.size()));
    DriveBelongings(kFrameTime);
    {
        const SiteSelectionWatch sites;
        RunHeroDemo(kFrameTime);
    }
    DriveBattleMusic(kFrameTime);
    RunCameraDemo(kFrameTime);
    RunWorldInterface(kFrameTime);
    if (PlayerCity* city = FindObjectOfType<PlayerCity>()) DrivePanels(*city, kFrameTime);
    PrintAmbient("ambient reached");
    RunDoorDemo(kFrameTime);
    PrintTutorial();
    const int differences = SaveAndRebootLevel(kFrameTime);
    ReportDoorsAfterReboot();
    std::printf("  errors logged: %d\n", errors);
    Application::Quit();
    Application::Reset();  // the world goes, with every routine still waiting, before the process ends
    return errors == 0 && differences == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

#pragma once
// How the authoring tool describes a compile-time define: the platforms it applies to, its tooltip and the
// label it is listed under. Described, so the build reads and writes them as JSON records.
#include <string>

#include <boost/describe.hpp>

namespace Quorvel::Defines {

enum class DefinePlatform { Android = 1, IOS = 2, All = 2147483647 };
BOOST_DESCRIBE_ENUM(DefinePlatform, Android, IOS, All)

struct DefineSettings {
    DefineSettings() = default;
    DefineSettings(DefinePlatform platform, std::string defineTooltip, int labelIndex)
        : supportedPlatform(platform), tooltip(std::move(defineTooltip)), label(labelIndex) {}

    DefinePlatform supportedPlatform = DefinePlatform::All;
    std::string tooltip;
    int label = 0;
};
BOOST_DESCRIBE_STRUCT(DefineSettings, (), (supportedPlatform, tooltip, label))

}  // namespace Quorvel::Defines

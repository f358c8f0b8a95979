# Libraries every layer builds against.
add_library(vandrel_deps INTERFACE)
target_link_libraries(vandrel_deps INTERFACE Threads::Threads nlohmann_json::nlohmann_json Boost::headers)
# Authored data is read from the source tree's Assets folder.
target_compile_definitions(vandrel_deps INTERFACE VANDREL_ASSETS_DIR="${PROJECT_SOURCE_DIR}/Assets")

# Physics (Bullet) through pkg-config; navigation (Recast/Detour) from the system library folder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(vandrel_deps INTERFACE PkgConfig::BULLET)
# Images are decoded by libpng and libjpeg; stb only writes them.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(vandrel_deps INTERFACE PkgConfig::PNG PkgConfig::JPEG)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib DetourTileCache DetourCrowd Detour Recast)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(vandrel_deps INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
target_include_directories(vandrel_deps SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}" /usr/include/stb)

# One static library per layer, built from every source under its folder.
# Types register themselves from static initialisers, so executables link the layers whole.
function(vandrel_layer target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${target} STATIC ${sources} ${ARGN})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC vandrel_deps)
endfunction()

# Links the layers (whole archives) and their libraries into an executable.
# The layers do not link each other: whole archives may appear only once on a link line.
function(vandrel_link target)
  target_link_libraries(${target} PRIVATE vandrel_deps
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,vandrel_game>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,vandrel_framework>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,vandrel_engine>")
endfunction()

# One test executable per folder under Tests/<layer>/<area>; each test case runs as its own ctest entry.
function(vandrel_test_folder name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vandrel_link(${name})
  target_link_libraries(${name} PRIVATE vandrel_testing GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1")
endfunction()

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

# The heavy third-party headers, precompiled once for the layer libraries.
set(VANDREL_PCH_HEADERS
  <algorithm> <functional> <memory> <string> <unordered_map> <vector>
  <boost/describe.hpp> <boost/mp11.hpp> <nlohmann/json.hpp>)
option(VANDREL_PCH "Precompile the heavy third-party headers" ON)
# The engine builds them; the layers above compile with the same flags and reuse its.
function(vandrel_precompile target)
  if(NOT VANDREL_PCH)
    return()
  elseif(target STREQUAL "vandrel_engine")
    target_precompile_headers(${target} PRIVATE ${VANDREL_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM vandrel_engine)
  endif()
endfunction()

# One static library per layer, built from every source under its folder, linking only the layer below it
# (Engine <- Framework <- Game <- App). Types register themselves from static initialisers, so the layers
# reach executables as whole archives. Further arguments are folders under `dir` left out of the layer.
function(vandrel_layer target dir below)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(excluded ${ARGN})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC vandrel_deps)
  if(below)
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${below}>")
  endif()
  vandrel_precompile(${target})
endfunction()

# Links an executable against a layer (the game by default) and so against every layer below it.
function(vandrel_link target)
  set(layer vandrel_game)
  if(ARGC GREATER 1)
    set(layer ${ARGV1})
  endif()
  target_link_libraries(${target} PRIVATE vandrel_deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()

# One test executable per folder under Tests/<layer>/<area>; each test case runs as its own ctest entry.
# A test links only its own layer (and the ones below it).
function(vandrel_test_folder name dir layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vandrel_link(${name} ${layer})
  target_link_libraries(${name} PRIVATE vandrel_testing GTest::gtest GTest::gmock)
  if(VANDREL_PCH)
    target_precompile_headers(${name} REUSE_FROM vandrel_testing)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1")
endfunction()

# `vandrel --window` with no display to open it on says so and fails.
# Run as: cmake -DEXE=<vandrel> -P CheckWindowWithoutDisplay.cmake
cmake_minimum_required(VERSION 3.25)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
execute_process(COMMAND "${EXE}" --window RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "vandrel --window succeeded without a display:\n${out}${err}")
endif()
if(NOT err MATCHES "vandrel: no display to open a window on")
  message(FATAL_ERROR "vandrel --window did not say that there is no display:\n${out}${err}")
endif()
message(STATUS "vandrel --window without a display: ${err}")

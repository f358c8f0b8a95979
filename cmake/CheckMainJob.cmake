# Plays the demo level twice with the main job, each run in a fresh data folder, and fails when a run exits
# non-zero (a logged error, a failed check or a sanitizer report) or when the two runs print different lines.
# EMULATOR, when given, is the command line (space-separated) that runs a cross-built EXE.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
foreach(run 1 2)
  set(folder "${WORK}/run${run}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "VANDREL_DATA_DIR=${folder}" ${emulator} "${EXE}"
    OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE code${run})
  if(NOT code${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} of the main job ended with ${code${run}}:\n${out${run}}\n${err${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  file(WRITE "${WORK}/run1.txt" "${out1}")
  file(WRITE "${WORK}/run2.txt" "${out2}")
  message(FATAL_ERROR "the two runs of the main job printed different lines: compare ${WORK}/run1.txt and "
                      "${WORK}/run2.txt")
endif()

# Runs one scripted-play scenario headless in a fresh save folder.
# A first line "# args: ..." in the script adds command-line options (for example a device).
file(REMOVE_RECURSE ${SAVE_DIR})
file(MAKE_DIRECTORY ${SAVE_DIR})
# A prepared save file beside the script (NAME.ini) is the game's save file at launch.
string(REGEX REPLACE "\\.script$" ".ini" prepared ${SCRIPT})
if(EXISTS ${prepared})
  configure_file(${prepared} ${SAVE_DIR}/savedata.ini COPYONLY)
endif()
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(extra "")
if(first MATCHES "^# args: (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
# Under an emulator (node, for the web build) the game finds its fonts through the environment.
set(runner "")
if(EMULATOR)
  set(runner ${CMAKE_COMMAND} -E env VELMORA_FONT_DIR=${FONT_DIR} ${EMULATOR})
endif()
execute_process(COMMAND ${runner} ${VELMORA} --headless --script ${SCRIPT} --save-dir ${SAVE_DIR} ${extra}
  WORKING_DIRECTORY ${SAVE_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} exited ${rc}")
endif()

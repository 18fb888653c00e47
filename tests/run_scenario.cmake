# Runs one scripted-play scenario headless in a fresh save folder.
# A first line "# args: ..." in the script adds command-line options (for example a device).
# Several such lines at the top run the script once for each, each in a fresh save folder.
file(STRINGS ${SCRIPT} head LIMIT_COUNT 8)
set(runs "")
foreach(line IN LISTS head)
  if(line MATCHES "^# args: (.*)$")
    list(APPEND runs "${CMAKE_MATCH_1}")
  else()
    break()
  endif()
endforeach()
if(NOT runs)
  set(runs " ")
endif()
# A prepared save file beside the script (NAME.ini) is the game's save file at launch.
string(REGEX REPLACE "\\.script$" ".ini" prepared ${SCRIPT})
# Under an emulator (node, for the web build) the game finds its fonts through the environment.
set(runner "")
if(EMULATOR)
  set(runner ${CMAKE_COMMAND} -E env VELMORA_FONT_DIR=${FONT_DIR} ${EMULATOR})
endif()
foreach(args IN LISTS runs)
  file(REMOVE_RECURSE ${SAVE_DIR})
  file(MAKE_DIRECTORY ${SAVE_DIR})
  if(EXISTS ${prepared})
    configure_file(${prepared} ${SAVE_DIR}/savedata.ini COPYONLY)
  endif()
  separate_arguments(extra UNIX_COMMAND "${args}")
  execute_process(COMMAND ${runner} ${VELMORA} --headless --script ${SCRIPT} --save-dir ${SAVE_DIR} ${extra}
    WORKING_DIRECTORY ${SAVE_DIR}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scenario ${SCRIPT} (${args}) exited ${rc}")
  endif()
endforeach()

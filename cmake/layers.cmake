# The layers of the game. Each layer is a static library that may include the headers of
# its own folders and of the layers it stands on (and theirs), and nothing else: for every
# other folder of the game, the layer's include path starts with a folder of stand-in headers
# that stop the build with an #error naming the rule. So an upward include, or one between
# two screen folders that do not stand on each other, fails to build, in the .cpp files and
# in every header of the layer (each header is also compiled on its own, which keeps the
# headers self-contained).
#
# A layer may name only layers declared before it, so the layers can never form a cycle.

# Every folder of the game, each one a layer's or a part of one. "platform" holds the
# interfaces the game is written against; "backends" the implementations of them, one folder
# each. (backends/tools holds the build tools, programs of the build machine that see SDL as
# the backends do; no layer has them.)
set(VELMORA_FOLDERS assets assets/icon platform engine core shop extras results campaign/table turn campaign
    backends/raster backends/sdl backends/headless backends/web app)
# The folders that see SDL: the backends and the program. Every other layer finds a stand-in
# for SDL's headers that stops the build, so the game stays written against platform/.
set(VELMORA_SDL_FOLDERS backends/raster backends/sdl backends/headless backends/web app)
set(VELMORA_SDL_HEADERS SDL.h SDL_image.h SDL_mixer.h SDL_ttf.h)

# velmora_layer(TARGET FOLDERS folder... [DEPENDS layer...])
# Gives an existing library the include rules of a layer made of FOLDERS that stands on the
# DEPENDS layers, and links it to them.
function(velmora_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(allowed ${L_FOLDERS})
  foreach(dep ${L_DEPENDS})
    get_property(known GLOBAL PROPERTY VELMORA_LAYER_${dep} SET)
    if(NOT known)
      message(FATAL_ERROR "${target} stands on ${dep}, which is not a layer declared before it")
    endif()
    get_property(dep_allowed GLOBAL PROPERTY VELMORA_LAYER_${dep})
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY VELMORA_LAYER_${target} ${allowed})

  string(REPLACE ";" "/, " own "${L_FOLDERS}")
  set(guard ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${guard})
  foreach(folder ${VELMORA_FOLDERS})
    if(folder IN_LIST allowed)
      continue()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.hpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(h ${headers})
      file(WRITE ${guard}/${h}
           "#error \"${own}/ may not include ${h}: ${folder}/ is not a layer that ${own}/ stands on (see cmake/layers.cmake)\"\n")
    endforeach()
  endforeach()
  set(sees_sdl FALSE)
  foreach(folder ${L_FOLDERS})
    if(folder IN_LIST VELMORA_SDL_FOLDERS)
      set(sees_sdl TRUE)
    endif()
  endforeach()
  if(NOT sees_sdl)
    foreach(h ${VELMORA_SDL_HEADERS})
      foreach(at ${h} SDL2/${h})
        file(WRITE ${guard}/${at}
             "#error \"${own}/ may not include ${at}: only backends/ and app/ see SDL; the game is written against platform/'s interfaces (see cmake/layers.cmake)\"\n")
      endforeach()
    endforeach()
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${guard})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(L_DEPENDS)
    target_link_libraries(${target} PUBLIC ${L_DEPENDS})
  endif()

  # Every header of the layer on its own, under the layer's rules.
  set(checks "")
  foreach(folder ${L_FOLDERS})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.hpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(h ${headers})
      set(check ${CMAKE_BINARY_DIR}/header_check/${h}.cpp)
      file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${h}\"\n")
      list(APPEND checks ${check})
    endforeach()
  endforeach()
  if(checks)
    add_library(${target}_headers OBJECT ${checks})
    target_include_directories(${target}_headers BEFORE PRIVATE ${guard})
    target_link_libraries(${target}_headers PRIVATE ${target})
  endif()
endfunction()

# velmora_library(TARGET FOLDERS folder... [DEPENDS layer...] [EXCLUDE file...])
# A layer made of the .cpp files of FOLDERS (without the EXCLUDE files).
function(velmora_library target)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPENDS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(folder ${L_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  add_library(${target} STATIC ${sources})
  velmora_layer(${target} FOLDERS ${L_FOLDERS} DEPENDS ${L_DEPENDS})
endfunction()

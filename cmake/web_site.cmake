# Writes the site (cmake/web.cmake): the page, the fonts with their licences, the sounds, the
# icons and the manifest beside the game's velmora.js and velmora.wasm, then the service
# worker with the hash of every file. A file of an earlier build that the site no longer has
# is taken away, so that nothing stale is served or cached.
#   cmake -DSITE= -DVERSION= -DPAGE= -DFONTS= -DICONS= -DSOUNDS= -DICON_COLOUR= -DLICENCES= -P web_site.cmake
cmake_minimum_required(VERSION 3.20)
get_filename_component(here ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

function(put from to)   # copied only when it changed, so the hashes stay put
  get_filename_component(dir ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${from} ${to} ONLY_IF_DIFFERENT)
endfunction()
function(write to text)
  if(EXISTS ${to})
    file(READ ${to} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${to} "${text}")
endfunction()

set(keep velmora.js velmora.wasm manifest.webmanifest sw.js)
foreach(f ${PAGE})
  get_filename_component(name ${f} NAME)
  put(${f} ${SITE}/${name})
  list(APPEND keep ${name})
endforeach()
foreach(f ${FONTS})
  get_filename_component(name ${f} NAME)
  put(${f} ${SITE}/fonts/${name})
  list(APPEND keep fonts/${name})
endforeach()
foreach(pair ${LICENCES})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 name)
  put(${from} ${SITE}/fonts/${name})
  list(APPEND keep fonts/${name})
endforeach()
foreach(f ${ICONS})
  get_filename_component(name ${f} NAME)
  put(${f} ${SITE}/icons/${name})
  list(APPEND keep icons/${name})
endforeach()
file(GLOB sounds ${SOUNDS}/*.ogg)
if(NOT sounds)
  message(FATAL_ERROR "no sounds in ${SOUNDS}")
endif()
foreach(f ${sounds})
  get_filename_component(name ${f} NAME)
  put(${f} ${SITE}/sounds/${name})
  list(APPEND keep sounds/${name})
endforeach()

# What installs it: the name, portrait and full screen, the colour of the page and its icons.
write(${SITE}/manifest.webmanifest "{
  \"id\": \"./\",
  \"name\": \"VELMORA\",
  \"short_name\": \"VELMORA\",
  \"description\": \"A one-finger arcade game: stop the filling bar on the target number.\",
  \"start_url\": \"./\",
  \"scope\": \"./\",
  \"display\": \"fullscreen\",
  \"display_override\": [\"fullscreen\", \"standalone\"],
  \"orientation\": \"portrait\",
  \"theme_color\": \"#303231\",
  \"background_color\": \"#303231\",
  \"icons\": [
    {\"src\": \"icons/icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": \"any\"},
    {\"src\": \"icons/icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\"},
    {\"src\": \"icons/icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"maskable\"}
  ]
}
")

# Whatever an earlier build left that is not part of the site now.
file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
foreach(f ${present})
  list(FIND keep ${f} at)
  if(at LESS 0)
    file(REMOVE ${SITE}/${f})
  endif()
endforeach()

# The service worker: every file with its hash, the cache named after them all.
list(REMOVE_ITEM keep sw.js)
list(SORT keep)
set(files "{")
set(all "")
set(sep "\n")
foreach(f ${keep})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site lacks ${f}")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND files "${sep}  '${f}': '${h}'")
  string(APPEND all "${f}=${h}\n")
  set(sep ",\n")
endforeach()
string(APPEND files "\n}")
string(SHA256 SITE_HASH "${all}")
string(SUBSTRING ${SITE_HASH} 0 12 SITE_HASH)
set(FILES "${files}")
configure_file(${here}/backends/web/sw.js.in ${SITE}/sw.js.new @ONLY)
file(COPY_FILE ${SITE}/sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.new)

# The game's fonts come from Debian font packages with free licences. They are found here at
# configure time and copied, with their licence texts, into fonts/ beside the executable in
# the build folder, and into share/velmora/fonts by `cmake --install` (install component
# "fonts", which the Debian package leaves out: it depends on the font packages instead).
# The game looks for each file in turn in fonts/ beside the executable, ../share/velmora/fonts
# from there, and the folders below where the font packages put them.
set(VELMORA_FONT_FILES
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf
  /usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf
  /usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf
  /usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf)
set(VELMORA_FONT_LICENCES
  /usr/share/doc/fonts-league-spartan/copyright
  /usr/share/doc/fonts-open-sans/copyright)
foreach(f ${VELMORA_FONT_FILES} ${VELMORA_FONT_LICENCES})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Missing ${f}: install fonts-league-spartan and fonts-open-sans (scripts/setup.sh does)")
  endif()
endforeach()

set(VELMORA_SYSTEM_FONT_DIRS "")
foreach(f ${VELMORA_FONT_FILES})
  get_filename_component(dir ${f} DIRECTORY)
  list(APPEND VELMORA_SYSTEM_FONT_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES VELMORA_SYSTEM_FONT_DIRS)
string(JOIN ":" system_font_dirs ${VELMORA_SYSTEM_FONT_DIRS})
add_compile_definitions(VELMORA_SYSTEM_FONT_DIRS="${system_font_dirs}")

function(velmora_copy_fonts target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_FONT_FILES} $<TARGET_FILE_DIR:${target}>/fonts/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/fonts-league-spartan/copyright $<TARGET_FILE_DIR:${target}>/fonts/LICENSE-league-spartan.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/fonts-open-sans/copyright $<TARGET_FILE_DIR:${target}>/fonts/LICENSE-open-sans.txt)
endfunction()
install(FILES ${VELMORA_FONT_FILES} DESTINATION share/velmora/fonts COMPONENT fonts)
install(FILES /usr/share/doc/fonts-league-spartan/copyright DESTINATION share/velmora/fonts
        RENAME LICENSE-league-spartan.txt COMPONENT fonts)
install(FILES /usr/share/doc/fonts-open-sans/copyright DESTINATION share/velmora/fonts
        RENAME LICENSE-open-sans.txt COMPONENT fonts)

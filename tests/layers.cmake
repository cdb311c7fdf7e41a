# Every #include "..." in the game's libraries names a header of the same
# library or of one below it; none names a backend's header. Run by ctest
# (cmake -P) with LAYERS, the libraries lowest first as the build writes them
# (NAME=SOURCE,SOURCE...), and SOURCE_DIR.
#
# Each library is built from the files of its own folder, so a file belongs
# to the library of its folder, and so does a header it includes.

file(STRINGS ${LAYERS} lines)
set(folders)
set(level 0)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${line}")
  set(lib ${CMAKE_MATCH_1})
  string(REPLACE "," ";" sources "${CMAKE_MATCH_2}")
  set(level_of_${lib} ${level})
  math(EXPR level "${level} + 1")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${src})
    if(NOT rel MATCHES "\\.cpp$" OR rel MATCHES "^\\.\\.")
      continue()  # a generated source, or one from outside the tree
    endif()
    get_filename_component(folder ${rel} DIRECTORY)
    if(DEFINED owner_of_${folder} AND NOT owner_of_${folder} STREQUAL lib)
      message(SEND_ERROR "${folder}/ holds sources of ${owner_of_${folder}} and of ${lib}: "
                         "one folder per library")
    endif()
    set(owner_of_${folder} ${lib})
    set(built_${rel} TRUE)
    list(APPEND folders ${folder})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

set(files)
foreach(folder IN LISTS folders)
  file(GLOB found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f IN LISTS found)
    if(f MATCHES "\\.cpp$" AND NOT built_${f})
      continue()  # not in a library: a program's own source (app/main.cpp)
    endif()
    list(APPEND files ${f})
  endforeach()
endforeach()

set(faults 0)
foreach(f IN LISTS files)
  get_filename_component(folder ${f} DIRECTORY)
  set(lib ${owner_of_${folder}})
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(inc ${CMAKE_MATCH_1})
    get_filename_component(inc_folder ${inc} DIRECTORY)
    # A backend's folder is any folder under platform/ but the fonts, and
    # platform/start.h is their chooser.
    if((inc MATCHES "^platform/[a-z_]+/" AND NOT inc MATCHES "^platform/fonts/")
       OR inc STREQUAL "platform/start.h")
      message(SEND_ERROR "${f} (${lib}) includes the backend's ${inc}")
      math(EXPR faults "${faults} + 1")
    elseif(DEFINED owner_of_${inc_folder})
      set(other ${owner_of_${inc_folder}})
      if(level_of_${other} GREATER level_of_${lib})
        message(SEND_ERROR "${f} (${lib}) includes ${inc} of ${other}, a library above it")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH files n)
message(STATUS "${n} files of the game's libraries, ${faults} includes looking up")

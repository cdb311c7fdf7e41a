# The WebAssembly build (emcmake). The game throws to leave (the exit, the
# change of player), so exceptions are caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Small: every start downloads and compiles the program. -Os is as small as
# -Oz here and as fast as -O2 where the program computes (the password's
# check); the optimizer works across all the code at the link (-flto),
# Emscripten's own libraries included, which drops what the program never
# uses and shares the rest.
set(QOR_WEB_OPT -Os CACHE STRING "The optimization level of the browser build")
add_compile_options(${QOR_WEB_OPT} -flto)
add_link_options(${QOR_WEB_OPT} -flto)
# size_t is 32 bits wide here: 64-bit sizes narrowed to it stay reported,
# without failing a build that the native compilers pass.
add_compile_options(-Wno-error=shorten-64-to-32)

# The WebAssembly build runs no program of its own at build time: the native
# build's tools have made the generated sources and the data files, and these
# targets, under the names the native build gives its tool steps, copy them
# in from QOR_HOST_BUILD (a native build folder).
if(NOT QOR_HOST_BUILD OR NOT EXISTS ${QOR_HOST_BUILD}/generated/stroke_fonts.cpp)
  message(FATAL_ERROR "The web build needs a native build's outputs: pass -DQOR_HOST_BUILD=<native "
    "build folder> after building it (scripts/build-web does both).")
endif()

set(host_gen ${QOR_HOST_BUILD}/generated)
set(host_game ${QOR_HOST_BUILD}/game)
set(gen ${CMAKE_BINARY_DIR}/generated)

function(qor_copy_from_host target)
  set(outs)
  foreach(pair ${ARGN})
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 from)
    list(GET pair 1 to)
    add_custom_command(OUTPUT ${to} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${to}
                       DEPENDS ${from} VERBATIM)
    list(APPEND outs ${to})
  endforeach()
  add_custom_target(${target} DEPENDS ${outs})
endfunction()

qor_copy_from_host(qor_stroke_fonts "${host_gen}/stroke_fonts.cpp|${gen}/stroke_fonts.cpp")
qor_copy_from_host(cards_pic "${host_gen}/cards_pic.h|${gen}/cards_pic.h"
                   "${host_game}/cards.pic|${QOR_GAME_DIR}/cards.pic")
qor_copy_from_host(qor_manual "${host_gen}/usage_text.h|${gen}/usage_text.h")
qor_copy_from_host(qortext_hlp "${host_gen}/qortext_hlp.h|${gen}/qortext_hlp.h"
                   "${host_game}/qortext.hlp|${QOR_GAME_DIR}/qortext.hlp")
qor_copy_from_host(qortext_en "${host_gen}/qortext_en.h|${gen}/qortext_en.h")
# The records as distributed, never a pair that has been played in.
set(host_dist ${QOR_HOST_BUILD}/distributed)
qor_copy_from_host(records_files "${host_dist}/qor.sav|${QOR_GAME_DIR}/qor.sav"
                   "${host_dist}/qor.sum|${QOR_GAME_DIR}/qor.sum"
                   "${host_dist}/qorx.sav|${QOR_GAME_DIR}/qorx.sav"
                   "${host_dist}/qorx.sum|${QOR_GAME_DIR}/qorx.sum")
add_dependencies(records_files cards_pic qortext_hlp)
set_source_files_properties(${gen}/stroke_fonts.cpp PROPERTIES GENERATED TRUE)

set(QOR_GENERATED_FONT_SOURCES ${gen}/stroke_fonts.cpp CACHE INTERNAL "Generated font tables of qor_platform")
set(QOR_GENERATED_FONT_TARGET qor_stroke_fonts CACHE INTERNAL "Target that writes them")

# libsodium for WebAssembly, from scripts/build-libsodium-wasm. pkg-config
# looks in its folder alone, on every configure, so that the host's libsodium
# is never taken; the folder is outside Emscripten's system root, where the
# imported target's bare -lsodium would be looked for.
set(QOR_SODIUM_WASM "" CACHE PATH "libsodium built for WebAssembly (scripts/build-libsodium-wasm DIR)")
if(NOT EXISTS ${QOR_SODIUM_WASM}/lib/pkgconfig/libsodium.pc)
  message(FATAL_ERROR "No libsodium for WebAssembly: run scripts/build-libsodium-wasm DIR and pass "
    "-DQOR_SODIUM_WASM=DIR (scripts/build-web does both).")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${QOR_SODIUM_WASM}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
add_link_options(-L${QOR_SODIUM_WASM}/lib)

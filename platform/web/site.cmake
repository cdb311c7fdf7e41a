# The browser build of the program: qor.js, qor.wasm and qor.data (the
# distributed files under /dist of the virtual file system) beside our own
# page in ${QOR_SITE_DIR}, which any static server can host.
set(QOR_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build puts the page")
set(web ${CMAKE_SOURCE_DIR}/platform/web)
file(MAKE_DIRECTORY ${QOR_SITE_DIR})

set_target_properties(qor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QOR_SITE_DIR} SUFFIX ".js")
# The distributed files go into qor.data, and the code that loads them into
# the program's script, by Emscripten's file packager run here rather than
# through --preload-file at the link: the packager names the data file in
# that code as it is given, and the link would give it the site folder's
# absolute path, so two builds in two folders would differ (pack_data.cmake).
set(packed_files)
set(preload)
foreach(f cards.pic qortext.hlp qor.sav qor.sum qorx.sav qorx.sum)
  list(APPEND packed_files ${QOR_GAME_DIR}/${f})
  list(APPEND preload ${QOR_GAME_DIR}/${f}@/dist/${f})
endforeach()
set(data_js ${CMAKE_BINARY_DIR}/qor_data.js)
add_custom_command(OUTPUT ${data_js} ${QOR_SITE_DIR}/qor.data
  COMMAND ${CMAKE_COMMAND} -DPACKAGER=${EMSCRIPTEN_ROOT_PATH}/tools/file_packager -DSITE=${QOR_SITE_DIR}
          -DOUT=${data_js} "-DFILES=${preload}" -P ${web}/pack_data.cmake
  DEPENDS ${packed_files} ${web}/pack_data.cmake
  VERBATIM)
add_custom_target(qor_data DEPENDS ${data_js} ${QOR_SITE_DIR}/qor.data)
add_dependencies(qor_data records_files)
set(preload "SHELL:--pre-js ${data_js}")
# The page's calls whose JavaScript gives the thread back to the browser and
# resumes the program where it was: the waits.
set(waits qor_web_sleep qor_web_sync_storage)
list(JOIN waits "','" wait_list)
set(link_options
  ${preload}
  "SHELL:--js-library ${web}/library_qor.js"
  -lidbfs.js
  # A function that makes a new instance of the program (createQor): the
  # page runs another game without a reload.
  -sMODULARIZE=1
  -sEXPORT_NAME=createQor
  # The waits give the thread back to the browser and resume where they were.
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['${wait_list}']"
  -sALLOW_MEMORY_GROWTH=1
  # Emscripten's small allocator: the game allocates little.
  -sMALLOC=emmalloc
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  # What the page gives the program (qor_page.js, runProgram), and no more
  # is looked for; the browsers it runs in all have a TextDecoder.
  "-sINCOMING_MODULE_JS_API=['arguments','preRun','print','printErr','onExit','instantiateWasm']"
  -sTEXTDECODER=2
  # The functions' names, for the list below and its check; the page's copy
  # of the program goes without them.
  --profiling-funcs)
set(link_inputs ${web}/library_qor.js ${data_js})
find_program(QOR_NODE NAMES node nodejs REQUIRED)
# Debian keeps the Node.js modules the scripts use (acorn, terser) there.
set(node ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${QOR_NODE})

# Asyncify instruments only the functions that can be on the stack at a wait
# (wait_paths.js says why and how they are found): the program is linked
# once as it is, with no function instrumented, and read with the linker's
# map; the list of those functions links the program for the page, which is
# checked to carry the instrumentation in every one of them.
set(unwound ${CMAKE_BINARY_DIR}/waits)
add_executable(qor_unwound ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(qor_unwound PRIVATE qor_app qor_platform_all)
target_compile_definitions(qor_unwound PRIVATE QOR_VERSION="${PROJECT_VERSION}")
add_dependencies(qor_unwound qortext_hlp records_files qor_data)
set_target_properties(qor_unwound PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${unwound} SUFFIX ".js"
  RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${QOR_NODE} ${web}/wait_paths.js map ${unwound}/qor_unwound.map")
target_link_options(qor_unwound PRIVATE ${link_options} "-sASYNCIFY_ONLY=['qor_instrument_nothing']"
  "SHELL:-Wl,--print-map")
set_property(TARGET qor_unwound APPEND PROPERTY LINK_DEPENDS ${link_inputs})
add_custom_command(OUTPUT ${unwound}/asyncify_only.txt ${unwound}/can_wait.txt
  COMMAND ${node} ${web}/wait_paths.js list ${unwound}/qor_unwound.wasm ${unwound}/qor_unwound.js
          ${unwound}/qor_unwound.map ${unwound}/asyncify_only.txt ${unwound}/can_wait.txt ${waits}
  DEPENDS qor_unwound ${web}/wait_paths.js
  VERBATIM)
add_custom_target(qor_wait_list DEPENDS ${unwound}/asyncify_only.txt)
add_dependencies(qor qor_wait_list qor_data)

target_link_options(qor PRIVATE ${link_options} "-sASYNCIFY_ONLY=@${unwound}/asyncify_only.txt")
set_property(TARGET qor APPEND PROPERTY LINK_DEPENDS ${link_inputs} ${unwound}/asyncify_only.txt)
# The check, then the page's copies: the program without its names, the
# script minified.
add_custom_command(TARGET qor POST_BUILD
  COMMAND ${node} ${web}/wait_paths.js check ${QOR_SITE_DIR}/qor.wasm ${unwound}/can_wait.txt
  COMMAND ${node} ${web}/wait_paths.js strip ${QOR_SITE_DIR}/qor.wasm
  COMMAND ${node} ${web}/minify.js ${QOR_SITE_DIR}/qor.js ${QOR_SITE_DIR}/qor.js
  VERBATIM)

# The page shows the project's version at its foot and the service worker
# names its cache by it; the metainfo's screenshots, shot by the native
# build, are served from screenshots/; the icons are the native build's,
# drawn from install/qor.svg (favicon.ico: the 32-pixel PNG, which browsers
# take under that name too).
configure_file(${web}/index.html ${QOR_SITE_DIR}/index.html @ONLY)
configure_file(${web}/sw.js ${CMAKE_BINARY_DIR}/sw.js @ONLY)
set(host_icons ${QOR_HOST_BUILD}/install/icons)
foreach(script ${web}/qor_page.js ${CMAKE_BINARY_DIR}/sw.js)
  get_filename_component(name ${script} NAME)
  add_custom_command(OUTPUT ${QOR_SITE_DIR}/${name}
    COMMAND ${node} ${web}/minify.js ${script} ${QOR_SITE_DIR}/${name}
    DEPENDS ${script} ${web}/minify.js
    VERBATIM)
endforeach()
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/qor.webmanifest
          ${CMAKE_SOURCE_DIR}/install/qor.svg ${QOR_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QOR_SITE_DIR}/screenshots ${QOR_SITE_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QOR_HOST_BUILD}/screenshots/title.png
          ${QOR_HOST_BUILD}/screenshots/table.png ${QOR_SITE_DIR}/screenshots
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/128x128/qor.png ${QOR_SITE_DIR}/icons/qor-128.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/256x256/qor.png ${QOR_SITE_DIR}/icons/qor-256.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/32x32/qor.png ${QOR_SITE_DIR}/favicon.ico
  DEPENDS ${QOR_SITE_DIR}/qor_page.js ${QOR_SITE_DIR}/sw.js ${web}/qor.webmanifest ${CMAKE_SOURCE_DIR}/install/qor.svg
          ${QOR_HOST_BUILD}/screenshots/title.png ${QOR_HOST_BUILD}/screenshots/table.png
          ${host_icons}/32x32/qor.png ${host_icons}/128x128/qor.png ${host_icons}/256x256/qor.png
  VERBATIM)

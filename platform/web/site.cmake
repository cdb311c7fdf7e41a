# The browser build of the program: qor.js, qor.wasm and qor.data (the
# distributed files under /dist of the virtual file system) beside our own
# page in ${QOR_SITE_DIR}, which any static server can host.
set(QOR_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build puts the page")
set(web ${CMAKE_SOURCE_DIR}/platform/web)
file(MAKE_DIRECTORY ${QOR_SITE_DIR})

set_target_properties(qor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QOR_SITE_DIR} SUFFIX ".js")
set(preload)
foreach(f cards.pic qortext.hlp qor.sav qor.sum)
  list(APPEND preload "SHELL:--preload-file ${QOR_GAME_DIR}/${f}@/dist/${f}")
endforeach()
target_link_options(qor PRIVATE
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
  "-sASYNCIFY_IMPORTS=['qor_web_sleep','qor_web_sync_storage']"
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
set_property(TARGET qor APPEND PROPERTY LINK_DEPENDS ${web}/library_qor.js
  ${QOR_GAME_DIR}/cards.pic ${QOR_GAME_DIR}/qortext.hlp ${QOR_GAME_DIR}/qor.sav ${QOR_GAME_DIR}/qor.sum)

# The page shows the project's version at its foot and the service worker
# names its cache by it; the metainfo's screenshots, shot by the native
# build, are served from screenshots/; the icons are the native build's,
# drawn from install/qor.svg (favicon.ico: the 32-pixel PNG, which browsers
# take under that name too).
configure_file(${web}/index.html ${QOR_SITE_DIR}/index.html @ONLY)
configure_file(${web}/sw.js ${QOR_SITE_DIR}/sw.js @ONLY)
set(host_icons ${QOR_HOST_BUILD}/install/icons)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/qor_page.js ${web}/qor.webmanifest
          ${CMAKE_SOURCE_DIR}/install/qor.svg ${QOR_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QOR_SITE_DIR}/screenshots ${QOR_SITE_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QOR_HOST_BUILD}/screenshots/title.png
          ${QOR_HOST_BUILD}/screenshots/table.png ${QOR_SITE_DIR}/screenshots
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/128x128/qor.png ${QOR_SITE_DIR}/icons/qor-128.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/256x256/qor.png ${QOR_SITE_DIR}/icons/qor-256.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_icons}/32x32/qor.png ${QOR_SITE_DIR}/favicon.ico
  DEPENDS ${web}/qor_page.js ${web}/qor.webmanifest ${CMAKE_SOURCE_DIR}/install/qor.svg
          ${QOR_HOST_BUILD}/screenshots/title.png ${QOR_HOST_BUILD}/screenshots/table.png
          ${host_icons}/32x32/qor.png ${host_icons}/128x128/qor.png ${host_icons}/256x256/qor.png
  VERBATIM)

# Packs the distributed files into qor.data with Emscripten's file packager,
# and writes the code that loads them (for the link's --pre-js), such that
# two builds of the same files give the same bytes: the packager is run in
# the site folder and given the data file's bare name (it writes the name it
# is given into the code), and the package's identifier, which the packager
# draws at random, is made from the data's hash instead (it tells a cached
# copy of the data from a changed one; the same data keeps it).
#   cmake -DPACKAGER=... -DSITE=... -DOUT=data.js -DFILES="from@to;..." -P pack_data.cmake
execute_process(COMMAND ${PACKAGER} qor.data --from-emcc --export-name=createQor --no-node
                        --preload ${FILES} --js-output=${OUT}.new
                WORKING_DIRECTORY ${SITE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the file packager failed")
endif()
file(SHA256 ${SITE}/qor.data hash)
string(UUID id NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "qor.data ${hash}" TYPE SHA1)
file(READ ${OUT}.new code)
string(REGEX REPLACE "\"package_uuid\": \"[-0-9a-f]+\"" "\"package_uuid\": \"${id}\"" fixed "${code}")
if(fixed STREQUAL code)
  message(FATAL_ERROR "the file packager's code has no package_uuid to fix")
endif()
file(WRITE ${OUT} "${fixed}")
file(REMOVE ${OUT}.new)

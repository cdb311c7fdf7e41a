# Script mode: writes the bytes of INPUT into the header OUTPUT as the array
# NAME, for a file the program carries inside itself.
#   cmake -DINPUT=file -DOUTPUT=header.h -DNAME=ARRAY -P embed.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
get_filename_component(source ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
  "// Made at build time from ${source} (cmake/embed.cmake).\n#pragma once\n\n"
  "inline constexpr unsigned char ${NAME}[] = {\n    ${bytes}\n};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})

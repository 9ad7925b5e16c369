# Script mode: writes INPUT as a char array named SYMBOL into OUTPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexlen)
# char(0x..): a byte above 0x7f does not fit a char as a plain constant (UTF-8 texts).
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "char(0x\\1)," bytes "${hex}")
math(EXPR len "${hexlen} / 2")
file(WRITE ${OUTPUT}
  "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n"
  "extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n"
  "const char ${SYMBOL}[] = {${bytes}0x00};\nconst std::size_t ${SYMBOL}_size = ${len};\n")

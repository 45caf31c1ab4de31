# Writes the resource text as a C++ byte array.
# Called with -DINPUT=<resource.xrc> -DOUTPUT=<generated .cpp>.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
if(bytes MATCHES "0x[89a-f]")
  message(FATAL_ERROR "${INPUT} must hold ASCII characters only")
endif()
string(REPEAT "0x..," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from resource.xrc at build time; edit resource.xrc instead.\n"
  "#include <cstddef>\n\n"
  "extern const unsigned char kalvitResourceText[] = {\n${bytes}};\n"
  "extern const std::size_t kalvitResourceSize = ${size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

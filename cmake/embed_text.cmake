# Writes a C++ header that holds text files as constants, so that a program carries them without
# reading them at run time:
#   cmake -DOUTPUT=header.hpp -DNAMESPACE=ns -P embed_text.cmake FILE...
# Each FILE becomes `std::string_view <name>`, its name with each character that cannot be in a
# C++ name made '_' (complete.bash gives complete_bash), over an array of its bytes: no byte of
# the file can end the literal or be read as an escape, whatever the file holds.
cmake_minimum_required(VERSION 3.25)

# The files are the words after the script's own path.
set(inputs)
set(script_seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(script_seen)
    list(APPEND inputs "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR script_at "${i} + 1")
  elseif(DEFINED script_at AND i EQUAL script_at)
    set(script_seen TRUE)
  endif()
endforeach()
if(NOT OUTPUT OR NOT NAMESPACE OR NOT inputs)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=header.hpp -DNAMESPACE=ns -P embed_text.cmake FILE...")
endif()

set(text "// Written by embed_text.cmake at build time from the files named below: edit those.\n")
string(APPEND text "#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n")
foreach(input IN LISTS inputs)
  get_filename_component(file_name "${input}" NAME)
  string(MAKE_C_IDENTIFIER "${file_name}" name)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line; a final 0 so that an empty file still makes an array.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REPEAT "'\\\\x[0-9a-f][0-9a-f]'," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "\n// ${file_name}\ninline constexpr char ${name}_bytes[] = {\n    ${bytes}'\\0'};\n"
    "inline constexpr std::string_view ${name}{${name}_bytes, ${size}};\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${text}")

# A program that includes the library in a mode older than C++20 fails to compile, and the first
# error it is shown says that the library needs C++20.
#   cmake -DCXX=... -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -P cxx20_guard.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/app.cpp "#include <zarn/cli/root.hpp>\n")
execute_process(
  COMMAND ${CXX} -std=c++17 -fsyntax-only -I${SOURCE_DIR} -I${BINARY_DIR}/include ${WORK_DIR}/app.cpp
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "app.cpp compiled with -std=c++17")
endif()
string(REGEX MATCH "[^\n]*error[^\n]*" first "${out}${err}")
if(NOT first MATCHES "zarn needs C\\+\\+20 or later: compile with -std=c\\+\\+20")
  message(FATAL_ERROR "the first error is not the C++20 one:\n${out}${err}")
endif()
message(STATUS "${first}")

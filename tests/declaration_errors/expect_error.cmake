# Compiles SOURCE, which holds one mistake in a record's declaration, and passes when the compiler
# refuses it with exactly one error whose report names the field (FIELD, `&Record::member`) and
# says what is wrong (MESSAGE).
execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${SOURCE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but its declaration has a mistake")
endif()
string(REGEX MATCHALL "error:" errors "${out}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one error, got ${count}:\n${out}")
endif()
foreach(part IN ITEMS "${FIELD}" "${MESSAGE}")
  string(FIND "${out}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the error does not say `${part}`:\n${out}")
  endif()
endforeach()

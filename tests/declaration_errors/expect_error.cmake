# Compiles SOURCE, which holds one mistake in a record's declaration, and passes when the compiler
# refuses it with at most two errors whose report names the field (FIELD, `Record::member`, or
# an argument of a grammar written out),
# says what is wrong (MESSAGE) and, where the mistake names an id that nothing has, that id
# (NAMED, optional).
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
if(count GREATER 2)
  message(FATAL_ERROR "expected at most two errors, got ${count}:\n${out}")
endif()
foreach(part IN ITEMS "${FIELD}" "${MESSAGE}" "${NAMED}")
  string(FIND "${out}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the error does not say `${part}`:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines line_count)
message(STATUS "${count} error(s) in ${line_count} lines")

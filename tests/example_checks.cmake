# What the example scripts share: running a build step, and running the example with words and
# checking what it answered. Included by the example scripts and tests/consumer/run.cmake.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# Runs the command after the four named arguments and checks its exit status is STATUS and that
# its stdout and stderr hold OUT and ERR; an empty expectation means the stream must be empty.
# WHAT names the run in a failure.
function(expect_outcome what status expected_out expected_err)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(fault "")
  if(NOT got EQUAL status)
    string(APPEND fault "status ${got}, expected ${status}\n")
  endif()
  foreach(stream out err)
    if("${expected_${stream}}" STREQUAL "")
      if(NOT "${${stream}}" STREQUAL "")
        string(APPEND fault "std${stream} should be empty\n")
      endif()
    else()
      string(FIND "${${stream}}" "${expected_${stream}}" at)
      if(at EQUAL -1)
        string(APPEND fault "std${stream} lacks `${expected_${stream}}`\n")
      endif()
    endif()
  endforeach()
  if(fault)
    message(FATAL_ERROR "${what}:\n${fault}stdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

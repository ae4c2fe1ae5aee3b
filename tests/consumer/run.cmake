# Builds one consumer project and checks what its program prints.
#   cmake -DKIND=subdirectory|package -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=...
#         -DCXX=... -DZARN=... -DLIBDIR=... -DEXPECTED=... -P run.cmake
# For `package`, the zarn build in BINARY_DIR is first installed into WORK_DIR/prefix; where
# pkg-config is found, the program is also built from zarn.pc alone.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../example_checks.cmake)

function(expect_output program)
  execute_process(COMMAND ${program} live start waffle --period 7
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "${program} printed (status ${status}):\n${out}${err}\nexpected:\n${EXPECTED}")
  endif()
  message(STATUS "${program}: ${out}")
endfunction()

# The front end of this build prints the same as the consumers.
expect_output(${ZARN})

set(consumer ${SOURCE_DIR}/tests/consumer/${KIND})
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
set(configure ${CMAKE_COMMAND} -S ${consumer} -B ${build} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
  -DCMAKE_BUILD_TYPE=Release)

if(KIND STREQUAL "subdirectory")
  run(${configure} -DZARN_SOURCE_DIR=${SOURCE_DIR})
elseif(KIND STREQUAL "package")
  set(prefix ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component dev)
  run(${configure} -DCMAKE_PREFIX_PATH=${prefix})
  find_program(PKG_CONFIG pkg-config)
  if(PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
    execute_process(COMMAND ${PKG_CONFIG} --cflags --libs zarn OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    run(${CXX} -std=c++20 -O2 ${consumer}/../parse_line.cpp ${flags} -o ${WORK_DIR}/parse_line_pc)
    expect_output(${WORK_DIR}/parse_line_pc)
  endif()
else()
  message(FATAL_ERROR "KIND must be subdirectory or package")
endif()
run(${CMAKE_COMMAND} --build ${build})
# The completion scripts built into the library are those that this build's zarn prints.
foreach(shell bash zsh fish elvish)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZARN_COMPLETE=${shell} ${ZARN} OUTPUT_VARIABLE expected)
  execute_process(COMMAND ${build}/print_script ${shell} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "print_script ${shell} (status ${status}) does not print zarn's script:\n${out}")
  endif()
endforeach()
if(KIND STREQUAL "subdirectory")
  expect_output(${build}/zarn)  # the consumer's own program called zarn
else()
  expect_output(${build}/parse_line)
endif()

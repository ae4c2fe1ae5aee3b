# examples/serve, built against the installed library as its readers build it, then run: numbers
# of several kinds, a declared range, a fallback to SERVE_PORT, a duration (a kind of its own),
# refusals and help.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -DCXX=... -P example_serve.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/example_checks.cmake)

# Runs serve with ARGS (SERVE_PORT set to PORT_VAR when given) and checks its status and that
# OUT and ERR hold the given texts; an empty expectation means the stream must be empty.
function(expect)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STATUS;OUT;ERR;PORT_VAR" "ARGS")
  set(env --unset=SERVE_PORT)
  if(DEFINED arg_PORT_VAR)
    set(env SERVE_PORT=${arg_PORT_VAR})
  endif()
  expect_outcome("serve ${arg_ARGS}" "${arg_STATUS}" "${arg_OUT}" "${arg_ERR}"
    ${CMAKE_COMMAND} -E env ${env} ${build}/serve ${arg_ARGS})
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component dev)
file(COPY ${SOURCE_DIR}/examples/serve DESTINATION ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${WORK_DIR}/serve -B ${build} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${build})

expect(ARGS site STATUS 0 OUT "serving site on port 8080, answering 1 of requests, 30 s each" ERR "")
expect(ARGS site -p 443 --ratio .25 --nice=-5 STATUS 0 OUT "on port 443, answering 0.25 of requests" ERR "")
expect(ARGS site --nice=-5 STATUS 0 OUT "at priority -5" ERR "")
# The environment fills what the line leaves out; the line wins over it.
expect(ARGS site -v PORT_VAR 9000 STATUS 0
  OUT "Serve { root: \"site\", port: 9000, ratio: 1, timeout: \"30s\", nice: None, verbose: true }" ERR "")
# The duration: read in its units, written back as its kind spells it, in the dump and in JSON.
expect(ARGS site --timeout 90m STATUS 0 OUT "5400 s each" ERR "")
expect(ARGS site --timeout=1h30m -v STATUS 0
  OUT "\"timeout\":\"1h30m\"" ERR "")
expect(ARGS site --timeout 10x STATUS 2 OUT ""
  ERR "invalid value '10x' for '--timeout <DURATION>': expected whole numbers each followed by h, m or s, in that order, such as 1h30m")
expect(ARGS site --timeout=-5m STATUS 2 OUT "" ERR "invalid value '-5m' for '--timeout <DURATION>'")
expect(ARGS site --timeout 9999999999999999h STATUS 2 OUT "" ERR "the duration is too long")
# The longest duration the kind holds, to the second, and one past it.
expect(ARGS site --timeout 9223372036854775807s -v STATUS 0 OUT "\"timeout\":\"2562047788015215h30m7s\"" ERR "")
expect(ARGS site --timeout 9223372036854775808s STATUS 2 OUT "" ERR "the duration is too long")
expect(ARGS site -p 81 PORT_VAR 9000 STATUS 0 OUT "on port 81," ERR "")
expect(ARGS site PORT_VAR "$HOME" STATUS 2 OUT ""
  ERR "invalid value '$HOME' for '--port <PORT>' from the environment variable SERVE_PORT: expected a whole number")
expect(ARGS site PORT_VAR 0 STATUS 2 OUT ""
  ERR "from the environment variable SERVE_PORT: the number must be from 1 to 65535")
# Refusals: the declared range, the kind's own limits, a double that is no decimal number.
expect(ARGS site -p 70000 STATUS 2 OUT "" ERR "invalid value '70000' for '--port <PORT>': the number must be from 1 to 65535")
expect(ARGS site --ratio 1.5 STATUS 2 OUT "" ERR "invalid value '1.5' for '--ratio <RATIO>': the number must be from 0 to 1")
expect(ARGS site --ratio nan STATUS 2 OUT "" ERR "expected a decimal number such as 0.25 or 1e-3")
expect(ARGS site --nice=-21 STATUS 2 OUT "" ERR "the number must be from -20 to 19")
# Help shows the range and the variable, never its value.
expect(ARGS --help PORT_VAR 9000 STATUS 0
  OUT "[default: 8080] [range: 1..=65535] [env: SERVE_PORT]" ERR "")
expect(ARGS --help STATUS 0 OUT "The share of requests to answer [default: 1] [range: 0..=1]" ERR "")
expect(ARGS --help STATUS 0 OUT "--timeout <DURATION>  How long a request may take [default: 30s]" ERR "")

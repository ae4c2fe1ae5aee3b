# Rewrites every expected text that is made from the grammar: the checked-in reference and
# description (docs/commands.md, docs/commands.json) and the rendered snapshots that the tests
# compare with (tests/snapshots/). After a change of the grammar, run the `regenerate` target and
# review the diff; the tests then hold the grammar to what was reviewed.
#   cmake -DGENERATOR=zarn_gen -DZARN=zarn -DSOURCE_DIR=... -P regenerate.cmake
foreach(var GENERATOR ZARN SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${GENERATOR} reference ${SOURCE_DIR}/docs/commands.md RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing docs/commands.md failed (${rc})")
endif()
execute_process(COMMAND ${GENERATOR} description ${SOURCE_DIR}/docs/commands.json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing docs/commands.json failed (${rc})")
endif()

# A snapshot is the front end's help as the tests render it: 100 columns, no colour, whatever
# the shell that runs this has set.
function(snapshot file)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZARN_COMPLETE --unset=ZARN_OUTPUT COLUMNS=100 NO_COLOR=1 TERM=dumb
            ${ZARN} ${ARGN}
    OUTPUT_FILE ${SOURCE_DIR}/tests/snapshots/${file}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zarn ${ARGN} failed (${rc}): tests/snapshots/${file} is not up to date")
  endif()
endfunction()
snapshot(zarn_help.txt --help)
snapshot(zarn_live_help.txt live --help)
message(STATUS "Rewrote docs/commands.md, docs/commands.json and tests/snapshots/: review the diff")

# Rewrites every expected text that is made from the grammar: the checked-in reference,
# description, tool list and OpenCLI form (docs/commands.md, commands.json, commands.tools.json,
# commands.opencli.json), all or none of them, and the rendered snapshots that the tests compare
# with (tests/snapshots/). After a change of the grammar, run the `regenerate` target and review
# the diff; the tests then hold the grammar to what was reviewed.
#   cmake -DGENERATOR=zarn_tool_docgen -DZARN=zarn -DSOURCE_DIR=... -P regenerate.cmake
foreach(var GENERATOR ZARN SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${GENERATOR} docs ${SOURCE_DIR}/docs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing docs/ failed (${rc}): every file there is as it was")
endif()

# A snapshot is the front end's help as the tests render it: 100 columns, no colour, whatever
# the shell that runs this has set.
function(snapshot file)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZARN_COMPLETE --unset=ZARN_OUTPUT COLUMNS=100 NO_COLOR=1 TERM=dumb
            ${ZARN} ${ARGN}
    OUTPUT_FILE ${SOURCE_DIR}/tests/snapshots/.${file}.new
    RESULT_VARIABLE rc)
  # Replaced whole or not at all.
  if(NOT rc EQUAL 0)
    file(REMOVE ${SOURCE_DIR}/tests/snapshots/.${file}.new)
    message(FATAL_ERROR "zarn ${ARGN} failed (${rc}): tests/snapshots/${file} is not up to date")
  endif()
  file(RENAME ${SOURCE_DIR}/tests/snapshots/.${file}.new ${SOURCE_DIR}/tests/snapshots/${file})
endfunction()
snapshot(zarn_help.txt --help)
snapshot(zarn_live_help.txt live --help)
message(STATUS "Rewrote docs/commands.md, commands.json, commands.tools.json, commands.opencli.json and tests/snapshots/: review the diff")

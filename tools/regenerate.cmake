# Rewrites every expected text that is made from the grammar, all of it or none: the checked-in
# reference, description, tool list and OpenCLI form (docs/commands.md, commands.json,
# commands.tools.json, commands.opencli.json) and the rendered snapshots that the tests compare
# with (tests/snapshots/). After a change of the grammar, run the `regenerate` target and review
# the diff; the tests then hold the grammar to what was reviewed.
#   cmake -DGENERATOR=zarn_tool_docgen -DZARN=zarn -DSOURCE_DIR=... -P regenerate.cmake
foreach(var GENERATOR ZARN SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "regenerate.cmake needs -D${var}=...")
  endif()
endforeach()

# The snapshots are written beside their files first, then docs/ all or none, then the snapshots
# renamed over theirs: a failure on the way leaves every file as it was.
# A snapshot is the front end's help as the tests render it: 100 columns, no colour, whatever
# the shell that runs this has set.
set(snapshots)
function(snapshot file)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZARN_COMPLETE --unset=ZARN_OUTPUT COLUMNS=100 NO_COLOR=1 TERM=dumb
            ${ZARN} ${ARGN}
    OUTPUT_FILE ${SOURCE_DIR}/tests/snapshots/.${file}.new
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    foreach(written ${snapshots} ${file})
      file(REMOVE ${SOURCE_DIR}/tests/snapshots/.${written}.new)
    endforeach()
    message(FATAL_ERROR "zarn ${ARGN} failed (${rc}): nothing was rewritten")
  endif()
  set(snapshots ${snapshots} ${file} PARENT_SCOPE)
endfunction()
snapshot(zarn_help.txt --help)
snapshot(zarn_live_help.txt live --help)

execute_process(COMMAND ${GENERATOR} docs ${SOURCE_DIR}/docs RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  foreach(file ${snapshots})
    file(REMOVE ${SOURCE_DIR}/tests/snapshots/.${file}.new)
  endforeach()
  message(FATAL_ERROR "writing docs/ failed (${rc}): nothing was rewritten")
endif()
foreach(file ${snapshots})
  file(RENAME ${SOURCE_DIR}/tests/snapshots/.${file}.new ${SOURCE_DIR}/tests/snapshots/${file})
endforeach()
message(STATUS "Rewrote docs/commands.md, commands.json, commands.tools.json, commands.opencli.json and tests/snapshots/: review the diff")

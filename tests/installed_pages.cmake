# The installed zarn(1) names the description where this install put it, whatever prefix the
# build was configured for; the tool list, the OpenCLI form and the schemas lie beside it.
#   cmake -DBINARY_DIR=... -DWORK_DIR=... -P installed_pages.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component tool
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed (${status}): ${err}")
endif()
execute_process(COMMAND gzip -dc ${prefix}/share/man/man1/zarn.1.gz OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no zarn.1.gz under ${prefix}/share/man/man1")
endif()
foreach(file commands.json commands.tools.json commands.opencli.json tools/zarn-live-start.schema.json)
  if(NOT EXISTS ${prefix}/share/zarn/${file})
    message(FATAL_ERROR "${file} is not installed in ${prefix}/share/zarn")
  endif()
endforeach()
# roff writes each '-' of the path as '\-'.
string(REPLACE "-" "\\-" named "${prefix}/share/zarn/commands.json")
string(FIND "${page}" "${named}" at)
if(at EQUAL -1)
  string(REGEX MATCH "\\.SH FILES\n[^\n]*\n[^\n]*" files "${page}")
  message(FATAL_ERROR "zarn(1) does not name ${prefix}/share/zarn/commands.json:\n${files}")
endif()
message(STATUS "zarn(1) names ${prefix}/share/zarn/commands.json")

# Fails when a checked-in file generated from the grammar (docs/commands.md, docs/commands.json)
# is not what the grammar generates, and shows how it differs. Run by ctest:
#   cmake -DGENERATOR=... -DMODE=reference|description -DREFERENCE=... -DOUT=... -P check_reference.cmake
execute_process(COMMAND ${GENERATOR} ${MODE} ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the generator could not write ${OUT}")
endif()
execute_process(COMMAND diff -u ${REFERENCE} ${OUT} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${REFERENCE} differs from what the grammar generates (above). Regenerate it "
                      "with: cmake --build <build directory> --target regenerate")
endif()

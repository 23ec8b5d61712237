# Builds the .deb from the build folder into a scratch folder and runs lintian on it at its
# default level: any error or warning fails. Run by CTest (package_is_lintian_clean).
if(NOT EXISTS "${LINTIAN}")
    # The test's SKIP_REGULAR_EXPRESSION matches this line.
    message("lintian is not installed (scripts/install-deps.sh installs it)")
    return()
endif()
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${out}")
endif()
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT_DIR}, found: ${packages}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${packages}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian reports errors or warnings on ${packages}")
endif()
message(STATUS "lintian clean: ${packages}")

# Windows pieces of the kavrel executable: no console window, the icon and version resource,
# and the application manifest (per-monitor DPI awareness v2, UTF-8 as the ANSI code page).
# kavrelctl stays a console program and gets none of this.

set(KAVREL_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

function(kavrel_windows_executable target)
    set(KAVREL_ICON_FILE ${KAVREL_WINDOWS_DIR}/kavrel.ico)
    set(KAVREL_MANIFEST_FILE ${KAVREL_WINDOWS_DIR}/kavrel.manifest)
    # Resource compilers read backslashes in quoted paths as escapes.
    file(TO_CMAKE_PATH "${KAVREL_ICON_FILE}" KAVREL_ICON_FILE)
    file(TO_CMAKE_PATH "${KAVREL_MANIFEST_FILE}" KAVREL_MANIFEST_FILE)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${KAVREL_WINDOWS_DIR}/kavrel.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${KAVREL_ICON_FILE};${KAVREL_MANIFEST_FILE}")
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    if(MSVC)
        # The MSVC linker merges a listed .manifest into the one it embeds.
        target_sources(${target} PRIVATE ${KAVREL_MANIFEST_FILE})
    else()
        set_property(SOURCE ${rc} APPEND PROPERTY COMPILE_DEFINITIONS KAVREL_RC_MANIFEST)
    endif()
endfunction()

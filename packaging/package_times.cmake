# Run by CPack after it has installed into its staging folder: every file and
# folder gets the time of SOURCE_DATE_EPOCH, so two package builds of one commit
# give the same bytes. Without SOURCE_DATE_EPOCH in the environment, the time of
# the last commit stands in.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_SUUJIMIKKE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "No SOURCE_DATE_EPOCH and no git history to take it from: "
                            "set SOURCE_DATE_EPOCH to the release's time in seconds.")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec
                        touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not set the file times in the package: ${status}")
endif()

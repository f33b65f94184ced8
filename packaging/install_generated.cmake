# Writes, at install time, the files whose text depends on the install prefix or
# that are installed compressed: the launcher, the desktop entry, the manual page
# and the changelog. Included from the install script with SOURCE_DIR, OUTPUT_DIR,
# LAUNCHER, PROGRAM and DATA_FOLDER set (the last three absolute paths).

# The launcher is a shell script: each path becomes one single-quoted word.
function(shell_quote out path)
    string(REPLACE "'" "'\\''" path "${path}")
    set(${out} "'${path}'" PARENT_SCOPE)
endfunction()
shell_quote(SUUJIMIKKE_DATA_FOLDER "${DATA_FOLDER}")
shell_quote(SUUJIMIKKE_PROGRAM "${PROGRAM}")
configure_file("${SOURCE_DIR}/packaging/suujimikke.in" "${OUTPUT_DIR}/suujimikke" @ONLY)

set(SUUJIMIKKE_LAUNCHER "${LAUNCHER}")
configure_file("${SOURCE_DIR}/assets/jp.example.suujimikke.desktop.in"
               "${OUTPUT_DIR}/jp.example.suujimikke.desktop" @ONLY)

# Compressed as Debian expects: the best compression, and no name or time in the
# header, so the same text always gives the same bytes.
foreach(name suujimikke.6 changelog)
    execute_process(COMMAND gzip -9 -n -c "${SOURCE_DIR}/packaging/${name}"
                    OUTPUT_FILE "${OUTPUT_DIR}/${name}.gz"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on packaging/${name}: ${status}")
    endif()
endforeach()

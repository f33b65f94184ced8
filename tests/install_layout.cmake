# Installs the build into a fresh prefix and checks what a desktop and a terminal
# need to find: the command in the games folder, a launcher that starts the program
# in the folder of its 33 result pictures (at two sizes), the program itself out of the command
# path and without a run path, the desktop entry, the icons, the metainfo and the
# manual page, each valid by its own tools, and an install that writes nothing into
# the build tree. The Debian package is checked by scripts/check-package.sh.
# Run with -DBUILD_DIR=<build tree> -DPREFIX=<empty folder>.
cmake_minimum_required(VERSION 3.22)

function(install_into prefix)
    file(REMOVE_RECURSE "${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                    RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "install into ${prefix} failed: ${status}")
    endif()
endfunction()

# Typed in another folder, the launcher must run the program in the data folder,
# with the arguments it was given. A stand-in program reports both. The launcher
# is run as <command>, which may be a symbolic link to it.
function(check_launcher prefix command)
    set(program "${prefix}/lib/suujimikke/suujimikke")
    file(RENAME "${program}" "${program}.real")
    file(WRITE "${program}" "#!/bin/sh\npwd\nprintf '[%s]' \"$@\"\n")
    file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    # The desktop entry's actions open the window: in the data folder too.
    execute_process(COMMAND "${command}" "two words" "-display" ":0" "--open-help" "--open-print-dialog"
                    WORKING_DIRECTORY "${BUILD_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    file(REAL_PATH "${prefix}" real_prefix)
    set(expected "${real_prefix}/share/suujimikke\n[two words][-display][:0][--open-help][--open-print-dialog]")
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        file(RENAME "${program}.real" "${program}")
        message(FATAL_ERROR "${command} ran the program as\n${out}\n"
                            "not as\n${expected}\n(exit status ${status})")
    endif()
    # Printing from the command line writes where it was typed.
    execute_process(COMMAND "${command}" "--print-cards" "cards.pdf"
                    WORKING_DIRECTORY "${BUILD_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    file(RENAME "${program}.real" "${program}")
    set(expected "${BUILD_DIR}\n[--print-cards][cards.pdf]")
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "${command} ran the program as\n${out}\n"
                            "not as\n${expected}\n(exit status ${status})")
    endif()
endfunction()

# Whatever the install writes outside its prefix lands in the build tree, where a
# root-owned file left by "sudo cmake --install" would stop a later build. Only
# CMake's own list of installed files may be new; the tests' folders, where the
# prefix and the other tests' files are, are not looked at.
function(build_tree_files out)
    file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${BUILD_DIR}" "${BUILD_DIR}/*")
    list(FILTER files EXCLUDE REGEX "^(tests|Testing)(/|$)")
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

build_tree_files(before)
install_into("${PREFIX}")
build_tree_files(after)
list(REMOVE_ITEM after ${before} install_manifest.txt)
if(after)
    message(FATAL_ERROR "the install wrote into the build tree: ${after}")
endif()

set(id jp.example.suujimikke)
set(expected
    games/suujimikke
    lib/suujimikke/suujimikke
    share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml
    share/man/man6/suujimikke.6
    share/icons/hicolor/scalable/apps/${id}.svg)
foreach(code 100 101)
    list(APPEND expected share/suujimikke/data/number-d-${code}.gif share/suujimikke/data/number-d-${code}@2x.gif)
endforeach()
foreach(n RANGE 1 31)
    list(APPEND expected share/suujimikke/data/number-d-${n}.gif share/suujimikke/data/number-d-${n}@2x.gif)
endforeach()
foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(GLOB pictures "${PREFIX}/share/suujimikke/data/*")
list(LENGTH pictures picture_count)
# The 33 result pictures, each at natural and double size.
if(NOT picture_count EQUAL 66)
    message(FATAL_ERROR "the data directory holds ${picture_count} files, not 66")
endif()
# Started from the command path, the program itself would find no pictures.
if(EXISTS "${PREFIX}/bin")
    message(FATAL_ERROR "something is installed in bin/, the command path")
endif()

# The installed program finds the system's libraries as any other program does.
execute_process(COMMAND readelf --dynamic "${PREFIX}/lib/suujimikke/suujimikke"
                RESULT_VARIABLE status OUTPUT_VARIABLE dynamic)
if(NOT status EQUAL 0 OR dynamic MATCHES "RUNPATH|RPATH")
    message(FATAL_ERROR "the installed program is not an ELF file without a run path:\n${dynamic}")
endif()

check_launcher("${PREFIX}" "${PREFIX}/games/suujimikke")
# Linked from a folder of commands elsewhere, it still finds the prefix.
file(REMOVE_RECURSE "${PREFIX}-bin")
file(MAKE_DIRECTORY "${PREFIX}-bin")
file(CREATE_LINK "${PREFIX}/games/suujimikke" "${PREFIX}-bin/suujimikke" SYMBOLIC)
check_launcher("${PREFIX}" "${PREFIX}-bin/suujimikke")
file(REMOVE_RECURSE "${PREFIX}-bin")
# Every path in the launcher is quoted, whatever the prefix holds.
install_into("${PREFIX} it's $odd")
check_launcher("${PREFIX} it's $odd" "${PREFIX} it's $odd/games/suujimikke")
file(REMOVE_RECURSE "${PREFIX} it's $odd")

# The entry runs the launcher by name, from the command path; its actions open the
# window with the print dialog or the help window (desktop-file-validate checks that
# they are listed in Actions).
file(STRINGS "${PREFIX}/share/applications/${id}.desktop" entry ENCODING UTF-8)
foreach(line "Exec=suujimikke" "Name=すうじみっけ"
             "Comment=年齢、誕生日等を当てることが出来る。" "Icon=${id}" "StartupWMClass=suujimikke"
             "[Desktop Action print-cards]" "Name=カードを いんさつ"
             "Exec=suujimikke --open-print-dialog" "[Desktop Action rules]" "Name=あそびかた"
             "Exec=suujimikke --open-help")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "desktop entry lacks '${line}'")
    endif()
endforeach()

file(READ "${PREFIX}/share/metainfo/${id}.metainfo.xml" metainfo)
# English for every locale without a translation, the program's own Japanese as one.
foreach(text "<name>Suujimikke</name>" "<name xml:lang=\"ja\">すうじみっけ</name>"
             "<summary xml:lang=\"ja\">年齢、誕生日等を当てることが出来る。</summary>"
             "<release version=\"1.02\"")
    string(FIND "${metainfo}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "metainfo lacks ${text}")
    endif()
endforeach()

foreach(check "desktop-file-validate;${PREFIX}/share/applications/${id}.desktop"
              "appstreamcli;validate;--no-net;--pedantic;${PREFIX}/share/metainfo/${id}.metainfo.xml")
    execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # AppStream before 1.0 (Debian 12) does not know the developer element yet.
    string(REGEX REPLACE "(^|\n)I: [^\n]*: unknown-tag developer\n" "\\1" out "${out}")
    # Not even a pedantic note or a piece of advice: software centres show this text as it is.
    if(NOT status EQUAL 0 OR out MATCHES "error:|(^|\n)[EWIP]: ")
        message(FATAL_ERROR "${check}:\n${out}")
    endif()
endforeach()

# The manual page reads well in a UTF-8 locale and in the C locale, where the
# Japanese words of the window are given in romaji: no character goes missing.
foreach(locale C.UTF-8 C)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} MANWIDTH=80
                            man --warnings -l "${PREFIX}/share/man/man6/suujimikke.6"
                    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "tansaku|探索")
        message(FATAL_ERROR "man in the ${locale} locale (exit status ${status}):\n${warnings}\n${page}")
    endif()
endforeach()

message(STATUS "installed layout and launcher are sound")

# Installs the build into a fresh prefix and checks what a desktop and a terminal
# need to find: the command in the games folder, a launcher that starts the program
# in the folder of its 33 result pictures, the program itself out of the command
# path and without a run path, the desktop entry, the icons, the metainfo, the
# manual page and the package's documents, each valid by the freedesktop tools.
# Then it builds the Debian package twice: lintian must find nothing to warn about,
# and the two packages must be the same bytes.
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
# with the arguments it was given. A stand-in program reports both.
function(check_launcher prefix)
    set(program "${prefix}/lib/suujimikke/suujimikke")
    file(RENAME "${program}" "${program}.real")
    file(WRITE "${program}" "#!/bin/sh\npwd\nprintf '[%s]' \"$@\"\n")
    file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    execute_process(COMMAND "${prefix}/games/suujimikke" "two words" "-display" ":0"
                    WORKING_DIRECTORY "${BUILD_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(expected "${prefix}/share/suujimikke\n[two words][-display][:0]")
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "the launcher in ${prefix} ran the program as\n${out}\n"
                            "not as\n${expected}\n(exit status ${status})")
    endif()
    # Printing from the command line writes where it was typed.
    execute_process(COMMAND "${prefix}/games/suujimikke" "--print-cards" "cards.pdf"
                    WORKING_DIRECTORY "${BUILD_DIR}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(expected "${BUILD_DIR}\n[--print-cards][cards.pdf]")
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "the launcher in ${prefix} ran the program as\n${out}\n"
                            "not as\n${expected}\n(exit status ${status})")
    endif()
    file(RENAME "${program}.real" "${program}")
endfunction()

install_into("${PREFIX}")

set(id jp.example.suujimikke)
set(expected
    games/suujimikke
    lib/suujimikke/suujimikke
    share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml
    share/man/man6/suujimikke.6.gz
    share/doc/suujimikke/copyright
    share/doc/suujimikke/changelog.gz
    share/suujimikke/data/number-d-100.gif
    share/suujimikke/data/number-d-101.gif)
foreach(n RANGE 1 31)
    list(APPEND expected share/suujimikke/data/number-d-${n}.gif)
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
if(NOT picture_count EQUAL 33)
    message(FATAL_ERROR "the data directory holds ${picture_count} files, not 33")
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

check_launcher("${PREFIX}")
# Every path in the launcher is quoted, whatever the prefix holds.
install_into("${PREFIX} it's odd")
check_launcher("${PREFIX} it's odd")
file(REMOVE_RECURSE "${PREFIX} it's odd")

# The entry runs the launcher, which finds the data folder by itself.
file(STRINGS "${PREFIX}/share/applications/${id}.desktop" entry ENCODING UTF-8)
foreach(line "Exec=${PREFIX}/games/suujimikke" "Name=すうじみっけ"
             "Comment=年齢、誕生日等を当てることが出来る。" "Icon=${id}" "StartupWMClass=suujimikke")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "desktop entry lacks '${line}'")
    endif()
endforeach()

file(READ "${PREFIX}/share/metainfo/${id}.metainfo.xml" metainfo)
foreach(text "<name>すうじみっけ</name>" "<summary>年齢、誕生日等を当てることが出来る。</summary>"
             "<release version=\"1.02\"")
    string(FIND "${metainfo}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "metainfo lacks ${text}")
    endif()
endforeach()

foreach(check "desktop-file-validate;${PREFIX}/share/applications/${id}.desktop"
              "appstreamcli;validate;--no-net;--pedantic;${PREFIX}/share/metainfo/${id}.metainfo.xml")
    execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR out MATCHES "error:|E:|W:")
        message(FATAL_ERROR "${check}:\n${out}")
    endif()
endforeach()

# The package, twice from the same build: the files installed for each get the time
# of their install, so only fixed file times make the two the same.
set(packages)
foreach(run 1 2)
    set(folder "${PREFIX}-package-${run}")
    file(REMOVE_RECURSE "${folder}")
    execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${folder}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    file(GLOB package "${folder}/suujimikke_*.deb")
    if(NOT status EQUAL 0 OR NOT package)
        message(FATAL_ERROR "cpack failed:\n${out}")
    endif()
    list(APPEND packages "${package}")
endforeach()
list(GET packages 0 first)
list(GET packages 1 second)
file(SHA256 "${first}" first_sum)
file(SHA256 "${second}" second_sum)
if(NOT first_sum STREQUAL second_sum)
    message(FATAL_ERROR "two packages of one build differ: ${first} and ${second}")
endif()

execute_process(COMMAND lintian --fail-on error,warning "${first}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian on ${first}:\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}-package-1" "${PREFIX}-package-2")
message(STATUS "installed layout, launcher and package are sound")

# Installs the build into a fresh prefix and checks what a desktop needs to find:
# the program, its 33 result pictures beside the entry's working directory, the
# desktop entry, the icons and the metainfo, each valid by the freedesktop tools.
# Run with -DBUILD_DIR=<build tree> -DPREFIX=<empty folder>.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install failed: ${status}")
endif()

set(id jp.example.suujimikke)
set(expected
    bin/suujimikke
    share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml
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

# The entry must start the installed program where its data directory lies.
file(STRINGS "${PREFIX}/share/applications/${id}.desktop" entry ENCODING UTF-8)
foreach(line "Exec=${PREFIX}/bin/suujimikke" "Path=${PREFIX}/share/suujimikke" "Name=すうじみっけ"
             "Comment=年齢、誕生日等を当てることが出来る。" "Icon=${id}")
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
message(STATUS "installed layout is complete")

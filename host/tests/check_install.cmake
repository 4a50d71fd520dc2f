# Installs the build into a fresh prefix and checks what a desktop finds there.
#   -DBUILD_DIR=<build folder> -DPREFIX=<empty folder> -DDESKTOP_ID=<id>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status})")
endif()

set(_expected
    bin/scrivlet
    libexec/scrivlet/scrivlet-window
    share/applications/${DESKTOP_ID}.desktop
    share/metainfo/${DESKTOP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/scrivlet.svg)
foreach(_size 16 24 32 48 64 128 256)
    list(APPEND _expected share/icons/hicolor/${_size}x${_size}/apps/scrivlet.png)
endforeach()
foreach(_file IN LISTS _expected)
    if(NOT EXISTS "${PREFIX}/${_file}")
        message(FATAL_ERROR "missing after install: ${_file}")
    endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/scrivlet" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^Scrivlet [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed program answers '${version}' (${status}) to --version")
endif()

# One launch per file, so each one reaches the running window; Markdown in both spellings;
# Spanish and English names.
file(READ "${PREFIX}/share/applications/${DESKTOP_ID}.desktop" entry)
foreach(_line "Exec=scrivlet %f" "MimeType=text/markdown;text/x-markdown;" "Icon=scrivlet"
        "Name=Scrivlet" "GenericName=Markdown Editor" "GenericName[es]=Editor de Markdown"
        "Comment=" "Comment[es]=" "Categories=Utility;TextEditor;")
    string(FIND "${entry}" "\n${_line}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "the desktop entry has no line '${_line}'")
    endif()
endforeach()

file(READ "${PREFIX}/share/metainfo/${DESKTOP_ID}.metainfo.xml" metainfo)
string(REGEX MATCH "[0-9.]+" _installed_version "${version}")
string(REGEX MATCH "<release version=\"([^\"]+)\"" _release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL _installed_version)
    message(FATAL_ERROR "metainfo release ${CMAKE_MATCH_1} is not the program's ${_installed_version}")
endif()

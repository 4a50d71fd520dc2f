# The core decides everything that needs no window; it must never depend on the toolkit or the
# web engine. It cannot include their headers (they are not on its include path); this also
# fails the configure step if someone links them or names them in an include.
get_target_property(_core_links scrivlet_core LINK_LIBRARIES)
foreach(_lib IN LISTS _core_links)
    if(_lib MATCHES "WEBKIT|webkit|gtk|GTK|gdk|glib|gobject")
        message(FATAL_ERROR "scrivlet_core must not link ${_lib}")
    endif()
endforeach()
file(GLOB_RECURSE _core_files CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/core/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp")
foreach(_file IN LISTS _core_files)
    file(STRINGS "${_file}" _bad REGEX "^#include [<\"](gtk|gdk|glib|gio|webkit|webkit2|libsoup|jsc)/")
    if(_bad)
        message(FATAL_ERROR "${_file} includes a platform header: ${_bad}")
    endif()
endforeach()

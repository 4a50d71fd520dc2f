# The program icon, drawn at build time: PNG and SVG files to install and the PNGs compiled in.
set(_icon_dir "${CMAKE_CURRENT_BINARY_DIR}/icons")
set(_icon_source "${CMAKE_CURRENT_BINARY_DIR}/generated/window_icon_data.cpp")
set(SCRIVLET_ICON_SIZES 16 24 32 48 64 128 256)
set(_icon_files "")
foreach(_size IN LISTS SCRIVLET_ICON_SIZES)
    list(APPEND _icon_files "${_icon_dir}/scrivlet-${_size}.png")
endforeach()
add_custom_command(
    OUTPUT "${_icon_source}" ${_icon_files} "${_icon_dir}/scrivlet.svg"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_icon_dir}" "${CMAKE_CURRENT_BINARY_DIR}/generated"
    COMMAND draw_icon "${_icon_dir}" "${_icon_source}"
    DEPENDS draw_icon
    COMMENT "Drawing the program icon"
    VERBATIM)
add_library(scrivlet_window_icon STATIC "${_icon_source}")
target_include_directories(scrivlet_window_icon PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/assets")

foreach(_size IN LISTS SCRIVLET_ICON_SIZES)
    install(FILES "${_icon_dir}/scrivlet-${_size}.png"
        DESTINATION "share/icons/hicolor/${_size}x${_size}/apps" RENAME scrivlet.png)
endforeach()
install(FILES "${_icon_dir}/scrivlet.svg" DESTINATION share/icons/hicolor/scalable/apps)

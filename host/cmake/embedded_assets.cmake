# The interface's build output, Brotli-compressed into a generated source at build time. The glob
# is re-checked on every build, so new hashed file names re-run the generator too.
set(SCRIVLET_UI_DIR "${CMAKE_CURRENT_SOURCE_DIR}/../build/ui"
    CACHE PATH "The interface's build output (npx vite build)")
get_filename_component(_ui_dir "${SCRIVLET_UI_DIR}" ABSOLUTE)
if(NOT EXISTS "${_ui_dir}/index.html")
    message(FATAL_ERROR
        "The interface's build output is missing: no index.html in ${_ui_dir}.\n"
        "Build it first with `npx vite build` in the repository root, "
        "or point -DSCRIVLET_UI_DIR=<dir> at a build.")
endif()
file(GLOB_RECURSE SCRIVLET_UI_FILES CONFIGURE_DEPENDS "${_ui_dir}/*")

set(_assets_source "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded_assets.cpp")
add_custom_command(
    OUTPUT "${_assets_source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
    COMMAND embed_assets "${_ui_dir}" "${_assets_source}"
    DEPENDS embed_assets ${SCRIVLET_UI_FILES}
    COMMENT "Embedding the interface from ${_ui_dir}"
    VERBATIM)
add_library(scrivlet_assets STATIC "${_assets_source}")
target_include_directories(scrivlet_assets PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/assets")
target_link_libraries(scrivlet_assets PUBLIC scrivlet::core)

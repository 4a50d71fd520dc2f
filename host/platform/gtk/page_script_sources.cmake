# The host's page scripts, embedded at build time from plain .js files.
set(_scripts_dir "${CMAKE_CURRENT_SOURCE_DIR}/scripts")
set(_scripts
    "kBridgeScript=${_scripts_dir}/bridge.js"
    "kBridgeRelayScript=${_scripts_dir}/bridge-relay.js"
    "kLinkHandoffScript=${_scripts_dir}/link-handoff.js"
    "kAlertBoxScript=${_scripts_dir}/alert-box.js")
set(_scripts_header "${CMAKE_CURRENT_BINARY_DIR}/generated/page_script_sources.h")
add_custom_command(
    OUTPUT "${_scripts_header}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
    COMMAND ${CMAKE_COMMAND} "-DSCRIPTS=${_scripts}" "-DOUTPUT=${_scripts_header}"
            -P "${PROJECT_SOURCE_DIR}/cmake/embed_page_scripts.cmake"
    DEPENDS "${PROJECT_SOURCE_DIR}/cmake/embed_page_scripts.cmake"
            "${_scripts_dir}/bridge.js" "${_scripts_dir}/bridge-relay.js"
            "${_scripts_dir}/link-handoff.js" "${_scripts_dir}/alert-box.js"
    COMMENT "Embedding the host's page scripts"
    VERBATIM)
add_custom_target(scrivlet_page_scripts DEPENDS "${_scripts_header}")

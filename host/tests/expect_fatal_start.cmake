# Starting without any display must fail before the event loop with the fatal text and status 101.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "${PROGRAM}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status EQUAL 101)
    message(FATAL_ERROR "exit status ${status}, expected 101 (stderr: ${err})")
endif()
if(NOT err MATCHES "^error while running Scrivlet: [^\n]+\n$")
    message(FATAL_ERROR "unexpected stderr: '${err}'")
endif()

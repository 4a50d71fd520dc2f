# Runs the program once without a window and checks its exit status and both output streams.
#   -DPROGRAM=... -DARGS="a;b" -DSTATUS=n [-DSTDOUT=regex] [-DSTDERR=regex] [-DOUTPUT_FILE=path]
#   [-DNO_DISPLAY=1] (start with neither DISPLAY nor WAYLAND_DISPLAY)
set(_env ${CMAKE_COMMAND} -E env)
if(NO_DISPLAY)
    list(APPEND _env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
endif()
set(_output OUTPUT_VARIABLE out)
if(OUTPUT_FILE)
    set(_output OUTPUT_FILE "${OUTPUT_FILE}")
endif()
execute_process(
    COMMAND ${_env} "${PROGRAM}" ${ARGS}
    RESULT_VARIABLE status
    ${_output}
    ERROR_VARIABLE err
    TIMEOUT 20)
if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status '${status}', expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
    message(FATAL_ERROR "stdout does not match '${STDOUT}':\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
    message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
endif()

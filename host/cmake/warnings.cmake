# Warnings are errors for every target of our own.
function(scrivlet_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Wdouble-promotion
        -Wimplicit-fallthrough -Wformat=2 -Wmissing-declarations)
endfunction()

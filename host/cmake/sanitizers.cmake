# -DSCRIVLET_SANITIZE=ON builds everything with AddressSanitizer and UBSan (for the unit tests).
option(SCRIVLET_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(SCRIVLET_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

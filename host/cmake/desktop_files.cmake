# What a Linux desktop needs besides the program: the launcher entry (file managers start one
# launch per file, which reaches the running window), the software-centre description, and the
# icon (installed by window_icon.cmake).
include(GNUInstallDirs)
set(SCRIVLET_DESKTOP_ID org.scrivlet.Scrivlet)
set(SCRIVLET_DESKTOP_ENTRY "${PROJECT_SOURCE_DIR}/desktop/${SCRIVLET_DESKTOP_ID}.desktop")
set(SCRIVLET_METAINFO "${CMAKE_CURRENT_BINARY_DIR}/${SCRIVLET_DESKTOP_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/desktop/${SCRIVLET_DESKTOP_ID}.metainfo.xml.in"
    "${SCRIVLET_METAINFO}" @ONLY)

install(TARGETS scrivlet_launcher RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS scrivlet RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/scrivlet")
install(FILES "${SCRIVLET_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${SCRIVLET_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

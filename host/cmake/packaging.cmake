# `cpack` in the build folder makes a Debian package of what `cmake --install` puts in place.
# The run-time libraries the program links are read from the binary (dpkg-shlibdeps), so the
# package names exactly the ones this build needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivlet)
set(CPACK_PACKAGE_VENDOR "Scrivlet")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Markdown editor with a live preview")
set(CPACK_PACKAGE_DESCRIPTION
    "Scrivlet edits Markdown documents in tabs, shows the rendered document beside the text as \
you type, finds text, and exports to plain text, HTML, Word and PDF. Its interface speaks Spanish \
and English.")
set(CPACK_PACKAGE_CONTACT "Scrivlet developers <scrivlet@users.noreply.localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Menus, icons and the MIME database pick the new files up through the system's triggers; a
# browser-less machine still needs the desktop's way of opening links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

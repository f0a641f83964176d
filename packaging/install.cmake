# `cmake --install` and the Debian package: the binary in bin/, the assets in
# share/ragbrawl/assets (where the binary looks for them), a desktop entry and an icon.
include(GNUInstallDirs)

install(TARGETS ragbrawl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ragbrawl/assets
  PATTERN "README.md" EXCLUDE)
install(FILES packaging/ragbrawl.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/ragbrawl.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ragbrawl)
set(CPACK_PACKAGE_VERSION 0.2.0)
set(CPACK_PACKAGE_CONTACT "Ragbrawl developers <dev@ragbrawl.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Physics stick-figure fighting game")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libbox2d2 (>= 2.4), libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4, libstdc++6, libc6")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ragbrawl)
include(CPack)

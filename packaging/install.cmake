# `cmake --install` and the Debian package: the game in games/, the assets in share/ragbrawl/assets
# (the binary looks in ../share/ragbrawl beside its own folder), a desktop entry, an icon, AppStream
# metadata, a man page in section 6 and the licence and changelog in share/doc/ragbrawl.
include(GNUInstallDirs)

set(RAGBRAWL_VERSION 0.2.0)
set(RAGBRAWL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ragbrawl)
# Debian's permissions whatever the umask of the machine that builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian keeps games in /usr/games; a user's own install may prefer bin/, which is on the PATH.
set(RAGBRAWL_INSTALL_GAMESDIR games CACHE STRING "where `cmake --install` puts the game, below the prefix")
install(TARGETS ragbrawl RUNTIME DESTINATION ${RAGBRAWL_INSTALL_GAMESDIR})
# The DejaVu fonts come from fonts-dejavu-core: the package links to its files instead of a copy.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ragbrawl/assets
  PATTERN "README.md" EXCLUDE
  PATTERN "DejaVu*" EXCLUDE)
install(CODE "set(ragbrawl_assets \"${CMAKE_INSTALL_DATADIR}/ragbrawl/assets\")")
install(CODE [[
  foreach(font fonts/DejaVuSans resources/fonts/DejaVuSans-Bold)
    get_filename_component(font_dir ${font} DIRECTORY)
    get_filename_component(font_name ${font} NAME)
    set(font_at "${CMAKE_INSTALL_PREFIX}/${ragbrawl_assets}/${font_dir}")
    set(font_target "/usr/share/fonts/truetype/dejavu/${font_name}.ttf")
    # Debian wants a link inside /usr relative; any other prefix points at the system's fonts.
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      file(RELATIVE_PATH font_target "${font_at}" "${font_target}")
    endif()
    message(STATUS "Installing: $ENV{DESTDIR}${font_at}/${font_name}.ttf -> ${font_target}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${font_at}")
    file(CREATE_LINK "${font_target}" "$ENV{DESTDIR}${font_at}/${font_name}.ttf" SYMBOLIC)
  endforeach()
]])
install(FILES packaging/ragbrawl.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/ragbrawl.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/io.github.ragbrawl.Ragbrawl.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${RAGBRAWL_DOCDIR})

# Debian wants the changelog and the man page compressed the same way on every build (gzip -9n).
find_program(GZIP_PROGRAM gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS packaging/changelog
  VERBATIM)
set(packaging_outputs ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${RAGBRAWL_DOCDIR})

# The man page is made from `ragbrawl --help`, so it lists the options the binary has.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/ragbrawl.6.gz
    COMMAND ${HELP2MAN_PROGRAM} --no-info --section=6 --version-string=${RAGBRAWL_VERSION}
            "--name=physics stick-figure fighting game"
            --include=${PROJECT_SOURCE_DIR}/packaging/ragbrawl.h2m
            --output=${CMAKE_BINARY_DIR}/packaging/ragbrawl.6 $<TARGET_FILE:ragbrawl>
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/packaging/ragbrawl.6
    DEPENDS ragbrawl packaging/ragbrawl.h2m
    VERBATIM)
  list(APPEND packaging_outputs ${CMAKE_BINARY_DIR}/packaging/ragbrawl.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/ragbrawl.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: the install has no man page (scripts/setup installs it)")
endif()
add_custom_target(ragbrawl_packaging ALL DEPENDS ${packaging_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ragbrawl)
set(CPACK_PACKAGE_VERSION ${RAGBRAWL_VERSION})
set(CPACK_PACKAGE_CONTACT "Ragbrawl developers <dev@ragbrawl.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics stick-figure fighting game")
set(CPACK_PACKAGE_DESCRIPTION [[
Ragbrawl is a 2D fighting game whose fighters are ragdoll stick figures:
bodies of jointed limbs moved by a physics engine. You steer your fighter
with a joystick (W A S D, a gamepad's stick or the on-screen stick under
the mouse); enemies chase and circle you, and limbs, weapons picked up in
the arena, spikes, saw blades and bullets do the damage. Hits slow time
down and zoom the camera in on them.

Around the fight: a campaign of modes and levels with one to three stars
per level, an endless mode with a best-kill record, two-player modes on
one keyboard, coins, boosters and a daily reward.
]])
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libbox2d2 (>= 2.4), libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libcurl4, libstdc++6, libc6, fonts-dejavu-core")
if(RAGBRAWL_ONLINE)
  # Online play links ENet; without it the installed game would not start.
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libenet7")
endif()
# The debug information is most of the binary's size; the package leaves it out.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ragbrawl)
include(CPack)

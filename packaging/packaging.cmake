# What `make install` and the Debian package hold: the game in <prefix>/games, its
# content in <prefix>/share/games/petloom (found from the binary as
# <exe dir>/../share/games/petloom), a desktop entry and an icon. Everything the
# package ships goes through install() rules, so a target that adds its own rule
# (a module loaded at run time) is packaged too and scanned for its libraries.
install(TARGETS petloom RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/petloom)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/petloom.desktop DESTINATION share/applications)
# Every Debian package says who holds the rights to what it ships.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/petloom)
# The icon in the sizes desktops ask for. petloom-256.png is drawn from the game's own
# dragon; the smaller ones in icons/ were scaled from it once and committed, with
# ImageMagick: convert petloom-256.png -filter Lanczos -resize NxN -strip PNG32:icons/petloom-N.png
install(FILES ${CMAKE_SOURCE_DIR}/packaging/petloom-256.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME petloom.png)
foreach(size 16 32 48 64 128)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/petloom-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME petloom.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME petloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Petloom")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: run with a cart, raise pets, battle trainers")
# Lines of at most 80 columns: the package's long description is shown as written.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Run a curved track pulling a cart, stack food and upgrade pieces and dodge\n"
       "obstacles while your pet shoots the monsters ahead; then walk a land of islands\n"
       "where the load feeds your pets so they level up and evolve, and battle trainers\n"
       "with a timing bar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # petloom_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Petloom developers <dev@petloom.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries every packaged binary links, as dpkg-shlibdeps finds them,
# plus what the game opens at run time without linking it: the GL driver (SDL and
# epoxy load it), libcurl (opened for the connectivity probe) and the fonts its text
# is drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libcurl4, fonts-noto-core, fonts-noto-cjk, fonts-tlwg-loma-ttf")
include(CPack)

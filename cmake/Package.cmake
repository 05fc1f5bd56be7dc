# Installation layout and the Debian package (scripts/package builds it).
# The program goes to bin/ and its content to share/grimsew/; the program finds
# that content from its own directory, so an unpacked copy anywhere still runs.

# The desktop entry's icon: the head of the game's mark, cut square from the
# splash art, so the menu shows the same stitched face as the splash screen.
set(GRIMSEW_MARK_SVG "${CMAKE_SOURCE_DIR}/assets/sprites/splash/GrimsewMark.svg")
set(GRIMSEW_ICON_SVG "${CMAKE_BINARY_DIR}/packaging/grimsew.svg")
file(READ "${GRIMSEW_MARK_SVG}" GRIMSEW_MARK)
string(REGEX REPLACE "<svg [^>]*>"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"355 -12 392 392\">"
  GRIMSEW_ICON "${GRIMSEW_MARK}")
file(CONFIGURE OUTPUT "${GRIMSEW_ICON_SVG}" CONTENT "${GRIMSEW_ICON}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GRIMSEW_MARK_SVG}")

install(TARGETS grimsew RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# Everything the game reads at run time; test fixtures and authoring notes stay behind.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${GRIMSEW_INSTALL_ASSETS_DIR}"
  PATTERN "test" EXCLUDE
  PATTERN "*.md" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/grimsew.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${GRIMSEW_ICON_SVG}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "grimsew")
set(CPACK_PACKAGE_VENDOR "Velmo")
set(CPACK_PACKAGE_CONTACT "Velmo <games@velmo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D horror game about sewing haunted dolls")
set(CPACK_PACKAGE_DESCRIPTION
  "Repair haunted dolls: pick the part each clue asks for and sew it on as the\n needle passes each hole, before the doll's anger fills its bar.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "grimsew")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries the program links decide the dependencies, so apt pulls them in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The web services are reached over HTTPS with the system's certificate authorities.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
include(CPack)

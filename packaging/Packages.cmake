# Debian packages through CPack, one per component (see CMakeLists.txt):
#   cmake --build --preset default --target package
# writes build/<preset>/packages/<name>_<version>_<arch>.deb. Run-time
# dependencies come from the binaries (dpkg-shlibdeps); only what the
# binaries load by name at run time is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bidwarden-reelvise)
set(CPACK_PACKAGE_VENDOR Quorvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PACKAGING_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${packaging_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGING_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each package's Homepage (CPACK_DEBIAN_<COMPONENT>_PACKAGE_HOMEPAGE below).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/AddHomepage.cmake)

set(CPACK_DEBIAN_REELVISE_PACKAGE_NAME reelvise)
set(CPACK_DEBIAN_REELVISE_PACKAGE_SECTION video)
set(CPACK_DEBIAN_REELVISE_PACKAGE_HOMEPAGE https://reelvise.quorvin.com/)
# The windowing plug-ins are loaded by name, not linked.
set(CPACK_DEBIAN_REELVISE_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_COMPONENT_REELVISE_DESCRIPTION
"skinned video converter for discs and players
Reelvise converts any video file to MP4 (H.264), MKV (H.265) or WebM (AV1),
to DivX or AVI, and AVI files to MPEG-1, MPEG-2, VCD, SVCD or DVD video, with
progress, live preview and stop, one file or a queue of them. Its window
takes its look from interchangeable skins; three come with it. The command
reelvise-convert does the same conversions for scripts.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME bidwarden-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION net)
set(CPACK_DEBIAN_TOOLS_PACKAGE_HOMEPAGE https://bidwarden.quorvin.com/)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"command-line companion and marketplace simulator of Bid Warden
bwinspect reads auction item pages and auctions files the way Bid Warden
does, for scripted checks. marketsim serves a simulated auction marketplace
on this machine's loopback address, for tests and demonstrations.")

set(CPACK_DEBIAN_BIDWARDEN_PACKAGE_NAME bidwarden)
set(CPACK_DEBIAN_BIDWARDEN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_BIDWARDEN_PACKAGE_HOMEPAGE https://bidwarden.quorvin.com/)
# The demo marketplace is the tools package's simulator; plug-ins of the
# windowing are loaded by name (the sound player's come with its library).
set(CPACK_DEBIAN_BIDWARDEN_PACKAGE_DEPENDS
  "bidwarden-tools (= ${PROJECT_VERSION}), qt6-qpa-plugins")
set(CPACK_COMPONENT_BIDWARDEN_DESCRIPTION
"online auction tracker with timed bids
Bid Warden keeps a list of online auctions by item number, refreshes it on a
countdown, raises alerts when you are outbid or have won, and places bids at
once or a chosen number of seconds before an auction ends. A second menu
entry runs it against a local simulated marketplace, as a demonstration.")

include(CPack)

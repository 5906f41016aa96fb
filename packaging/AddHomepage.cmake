# Run by CPack once the Debian packages are built (CPACK_POST_BUILD_SCRIPTS).
# CPack writes one Homepage field for all packages, so each package gets the
# one of its component (CPACK_DEBIAN_<COMPONENT>_PACKAGE_HOMEPAGE) here; the
# package is unpacked and built again with the field, its files unchanged.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(COMMAND dpkg-deb --field ${deb} Package Homepage
    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Package: ([^\n]+)" _ "${fields}")
  set(package "${CMAKE_MATCH_1}")
  set(homepage "")
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER "${component}" upper)
    if(CPACK_DEBIAN_${upper}_PACKAGE_NAME STREQUAL package)
      set(homepage "${CPACK_DEBIAN_${upper}_PACKAGE_HOMEPAGE}")
    endif()
  endforeach()
  if(homepage STREQUAL "" OR fields MATCHES "Homepage:")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/homepage/${package}")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REPLACE "\nDescription:" "\nHomepage: ${homepage}\nDescription:" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
  message(STATUS "Homepage of ${package}: ${homepage}")
endforeach()

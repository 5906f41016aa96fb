# The programs' web sites, as published at the addresses the metainfo and
# the packages' Homepage give: each program's help pages, with the main
# window's screenshot that the README shows. The test below fails when an
# address in a metainfo file has no file here to answer it.
set(site_out ${packaging_out}/site)

# package_site(HOST host HELP folder SCREENSHOT file.png)
function(package_site)
  cmake_parse_arguments(ARG "" "HOST;HELP;SCREENSHOT" "" ${ARGN})
  file(GLOB pages RELATIVE ${ARG_HELP} ${ARG_HELP}/*)
  foreach(page IN LISTS pages)
    configure_file(${ARG_HELP}/${page} ${site_out}/${ARG_HOST}/${page} COPYONLY)
  endforeach()
  configure_file(${ARG_SCREENSHOT} ${site_out}/${ARG_HOST}/screenshots/main-window.png COPYONLY)
endfunction()

package_site(HOST reelvise.quorvin.com HELP ${PROJECT_SOURCE_DIR}/reelvise/help
  SCREENSHOT ${PROJECT_SOURCE_DIR}/docs/reelvise-main-window.png)
package_site(HOST bidwarden.quorvin.com HELP ${PROJECT_SOURCE_DIR}/bidwarden/help
  SCREENSHOT ${PROJECT_SOURCE_DIR}/docs/bidwarden-main-window.png)

add_test(NAME packaging_addresses_resolve
  COMMAND ${CMAKE_COMMAND} -DSITE=${site_out} -DPACKAGES=${CMAKE_CURRENT_SOURCE_DIR}/Packages.cmake
          "-DMETAINFO=${packaging_out}/com.quorvin.Reelvise.metainfo.xml;${packaging_out}/com.quorvin.BidWarden.metainfo.xml"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckAddresses.cmake)
set_tests_properties(packaging_addresses_resolve PROPERTIES LABELS packaging)

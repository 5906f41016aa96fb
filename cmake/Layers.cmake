# Layering checks of BidWarden's libraries.

# bw_check_layers(LAYERS bottom... top IMPLEMENTATIONS target...
#                 FORBIDDEN target...)
# At the end of configuring, refuses a layer that links a layer at or above
# its own place, an implementation of the platform seam, or a forbidden
# library (widgets, libcurl): logic sees the platform only through its
# interfaces and never reaches up.
function(bw_check_layers)
  # A deferred call expands its arguments only when it runs, in the scope of
  # the folder; the arguments wait in a global property until then.
  set_property(GLOBAL PROPERTY BW_LAYER_CHECK_ARGUMENTS "${ARGN}")
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _bw_check_layers_now)
endfunction()

function(_bw_check_layers_now)
  get_property(arguments GLOBAL PROPERTY BW_LAYER_CHECK_ARGUMENTS)
  cmake_parse_arguments(ARG "" "" "LAYERS;IMPLEMENTATIONS;FORBIDDEN" ${arguments})
  set(problems "")
  list(LENGTH ARG_LAYERS count)
  foreach(name IN LISTS ARG_LAYERS)
    list(FIND ARG_LAYERS ${name} rank)
    get_target_property(direct ${name} LINK_LIBRARIES)
    get_target_property(interface ${name} INTERFACE_LINK_LIBRARIES)
    set(links "")
    foreach(item IN LISTS direct interface)
      # Items added from another folder come wrapped in ::@(folder) markers;
      # link-only items in $<LINK_ONLY:...>.
      if(item MATCHES "^::@" OR item MATCHES "-NOTFOUND$")
        continue()
      endif()
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      list(APPEND links ${item})
    endforeach()
    list(REMOVE_DUPLICATES links)
    foreach(item IN LISTS links)
      list(FIND ARG_LAYERS "${item}" itemRank)
      if(itemRank GREATER_EQUAL rank)
        list(APPEND problems "${name} links ${item}, which is not below it")
      endif()
      if("${item}" IN_LIST ARG_IMPLEMENTATIONS)
        list(APPEND problems "${name} links the platform implementation ${item}")
      endif()
      if("${item}" IN_LIST ARG_FORBIDDEN)
        list(APPEND problems "${name} links ${item}, which logic must not use")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Layering:\n  ${text}")
  endif()
endfunction()

# bw_add_include_check(SOURCE_DIR dir FOLDERS bottom... top
#                      IMPLEMENTATION_FOLDERS folder...)
# A build step (target bw_include_check, run before every layer) that
# refuses an #include of a folder above the including one, or of an
# implementation folder from outside the platform folder.
function(bw_add_include_check)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "FOLDERS;IMPLEMENTATION_FOLDERS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/${folder}/*.h ${ARG_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/bw_include_check.stamp)
  string(REPLACE ";" "," folders "${ARG_FOLDERS}")
  string(REPLACE ";" "," implementations "${ARG_IMPLEMENTATION_FOLDERS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ARG_SOURCE_DIR} -DFOLDERS=${folders}
            -DIMPLEMENTATION_FOLDERS=${implementations} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that includes only reach down the layers"
    VERBATIM)
  add_custom_target(bw_include_check ALL DEPENDS ${stamp})
  foreach(folder IN LISTS ARG_FOLDERS)
    if(TARGET bw${folder})
      add_dependencies(bw${folder} bw_include_check)
    endif()
  endforeach()
  # The same check under ctest, so that a violation shows in the test run too.
  add_test(NAME bw_include_layers
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ARG_SOURCE_DIR} -DFOLDERS=${folders}
            -DIMPLEMENTATION_FOLDERS=${implementations} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()

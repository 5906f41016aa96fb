# Layering checks of BidWarden's libraries.

# bw_check_layers(GRAPH "layer:below+below" ... IMPLEMENTATIONS target...
#                 FORBIDDEN target...)
# At the end of configuring, refuses a layer that links a layer that is not
# below it in the graph (above it, or beside it), an implementation of the
# platform seam, or a forbidden library (widgets, libcurl): logic sees the
# platform only through its interfaces and never reaches up or across.
function(bw_check_layers)
  # A deferred call expands its arguments only when it runs, in the scope of
  # the folder; the arguments wait in a global property until then.
  set_property(GLOBAL PROPERTY BW_LAYER_CHECK_ARGUMENTS "${ARGN}")
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _bw_check_layers_now)
endfunction()

# Sets `out` to every layer below `layer`, however far down.
function(_bw_layers_below layer out)
  set(reach ${BW_BELOW_${layer}})
  set(done "")
  while(reach)
    list(POP_FRONT reach next)
    if(NOT next IN_LIST done)
      list(APPEND done ${next})
      list(APPEND reach ${BW_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${done} PARENT_SCOPE)
endfunction()

function(_bw_check_layers_now)
  get_property(arguments GLOBAL PROPERTY BW_LAYER_CHECK_ARGUMENTS)
  cmake_parse_arguments(ARG "" "" "GRAPH;IMPLEMENTATIONS;FORBIDDEN" ${arguments})
  set(layers "")
  foreach(entry IN LISTS ARG_GRAPH)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${entry}")
    list(APPEND layers ${CMAKE_MATCH_1})
    string(REPLACE "+" ";" BW_BELOW_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  set(problems "")
  foreach(name IN LISTS layers)
    _bw_layers_below(${name} below)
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
      if("${item}" IN_LIST layers AND NOT "${item}" IN_LIST below)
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

# bw_add_include_check(SOURCE_DIR dir FOLDERS "folder:below+below" ...
#                      IMPLEMENTATION_FOLDERS folder... PROGRAM_FOLDERS folder...)
# A build step (target bw_include_check, run before every layer) that
# refuses an #include of a folder that is not below the including one in
# the graph, or of an implementation folder from outside the platform
# folder and the program folders.
function(bw_add_include_check)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "FOLDERS;IMPLEMENTATION_FOLDERS;PROGRAM_FOLDERS" ${ARGN})
  set(sources "")
  set(names "")
  foreach(entry IN LISTS ARG_FOLDERS)
    string(REGEX MATCH "^[^:]+" folder "${entry}")
    list(APPEND names ${folder})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/${folder}/*.h ${ARG_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/bw_include_check.stamp)
  string(REPLACE ";" "," folders "${ARG_FOLDERS}")
  string(REPLACE ";" "," implementations "${ARG_IMPLEMENTATION_FOLDERS}")
  string(REPLACE ";" "," programs "${ARG_PROGRAM_FOLDERS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ARG_SOURCE_DIR} -DFOLDERS=${folders}
            -DIMPLEMENTATION_FOLDERS=${implementations} -DPROGRAM_FOLDERS=${programs}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that includes only reach down the layers"
    VERBATIM)
  add_custom_target(bw_include_check ALL DEPENDS ${stamp})
  foreach(folder IN LISTS names)
    if(TARGET bw${folder})
      add_dependencies(bw${folder} bw_include_check)
    endif()
  endforeach()
  # The same check under ctest, so that a violation shows in the test run too.
  add_test(NAME bw_include_layers
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ARG_SOURCE_DIR} -DFOLDERS=${folders}
            -DIMPLEMENTATION_FOLDERS=${implementations} -DPROGRAM_FOLDERS=${programs}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()

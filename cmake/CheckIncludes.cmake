# cmake -DSOURCE_DIR=dir -DFOLDERS=a:,b:a,c:a,d:b+c -DIMPLEMENTATION_FOLDERS=x/y
#       [-DPROGRAM_FOLDERS=p,q] -P CheckIncludes.cmake
# FOLDERS is the layer graph: each folder with the folders right below it
# ("+" between them). A file may include its own folder and every folder
# below it, directly or further down; never a folder above it or beside it.
# An implementation folder may be included only from the first folder (the
# platform's own) and from the program folders. Fails listing every
# offending line.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" entries "${FOLDERS}")
string(REPLACE "," ";" implementations "${IMPLEMENTATION_FOLDERS}")
string(REPLACE "," ";" programs "${PROGRAM_FOLDERS}")
set(folders "")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${entry}")
  set(name "${CMAKE_MATCH_1}")
  string(REPLACE "+" ";" below "${CMAKE_MATCH_2}")
  list(APPEND folders ${name})
  set(below_${name} ${below})
endforeach()
list(GET folders 0 platformFolder)

# Everything below a folder, however far down.
foreach(folder IN LISTS folders)
  set(reach ${below_${folder}})
  set(done "")
  while(reach)
    list(POP_FRONT reach next)
    if(NOT next IN_LIST done)
      list(APPEND done ${next})
      list(APPEND reach ${below_${next}})
    endif()
  endwhile()
  set(allowed_${folder} ${folder} ${done})
endforeach()

set(problems "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      foreach(implementation IN LISTS implementations)
        if(included MATCHES "^${implementation}/" AND NOT folder STREQUAL platformFolder
           AND NOT folder IN_LIST programs)
          list(APPEND problems "${shown}: includes ${included}, an implementation of the platform")
        endif()
      endforeach()
      if(included MATCHES "^([^/]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(target IN_LIST folders AND NOT target IN_LIST allowed_${folder})
          list(APPEND problems "${shown}: includes ${included}, which is not below ${folder}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that reach up or across the layers:\n  ${text}")
endif()

# bw_ship_files(file...): files that ship with BidWarden and seed its data
# folder (sounds, read-me, help). packaging/ copies them into the build
# tree's share/bidwarden and installs them into the install tree's.
function(bw_ship_files)
  foreach(file IN LISTS ARGN)
    get_filename_component(path ${file} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY BIDWARDEN_SHIPPED_FILES ${path})
  endforeach()
endfunction()

# Installed layout (component "reelvise"):
#   bin/Reelvise                     the program
#   bin/reelvise-convert             its command-line converter
#   lib/<arch>/reelvise/libEncodery.so  the engine, in a folder of its own that
#                                    no other program searches; Reelvise
#                                    finds it through its RUNPATH
#   share/reelvise/                  skins, art and help; the program takes
#                                    this folder for its program folder when
#                                    it exists (core/ProgramFolder.cpp)
# The multiarch folder where the system has one (lib/x86_64-linux-gnu),
# whatever the prefix: no package tool then runs ldconfig over it.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(REELVISE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/reelvise)
else()
  set(REELVISE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/reelvise)
endif()
set(REELVISE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/reelvise)

# Both paths relative to the program, so that any prefix works.
file(RELATIVE_PATH reelvise_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/reelvise)
file(RELATIVE_PATH reelvise_lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${REELVISE_INSTALL_LIBDIR})
set_property(SOURCE core/ProgramFolder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  REELVISE_INSTALLED_DATA="${reelvise_data_from_bin}")
set_target_properties(Reelvise reelvise-convert PROPERTIES
  INSTALL_RPATH "$ORIGIN/${reelvise_lib_from_bin}")

install(TARGETS Reelvise reelvise-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT reelvise)
install(TARGETS encodery LIBRARY DESTINATION ${REELVISE_INSTALL_LIBDIR} COMPONENT reelvise)
foreach(folder IN ITEMS SKIN0 SKIN1 SKIN2 art help)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
    DESTINATION ${REELVISE_INSTALL_DATADIR} COMPONENT reelvise)
endforeach()

add_executable(reelvise_install_tests tests/ProgramFolderTest.cpp)
target_link_libraries(reelvise_install_tests PRIVATE project_options reelvise_core GTest::gtest_main)
gtest_discover_tests(reelvise_install_tests PROPERTIES LABELS "reelvise")

# Engine binding, conversion dialog and its queue, preview and
# file-information windows, and the command-line converter.
target_sources(reelvise_core PRIVATE
  core/ProgramFolder.cpp
  core/EngineBinding.cpp
  core/EngineModes.cpp
  core/ConversionModes.cpp
  core/ConversionQueue.cpp
  core/DroppedFiles.cpp
  core/ConvertDialogLogic.cpp
  core/ShapeRegion.cpp
  core/FileInfoText.cpp)
target_sources(reelvise_ui PRIVATE
  ui/StartupBinding.cpp
  ui/ConvertArtwork.cpp
  ui/FrmPreview.cpp
  ui/InfoDlg.cpp
  ui/FrmConvert.cpp
  ui/ConversionWindows.cpp)

# Tests of the conversion side.
add_library(reelvise_conversion_test_support STATIC tests/EngineDouble.cpp)
target_link_libraries(reelvise_conversion_test_support PUBLIC reelvise_core GTest::gtest)

add_library(encodery_one_factory MODULE tests/OneFactoryLibrary.c)
target_link_libraries(encodery_one_factory PRIVATE project_options)
set_target_properties(encodery_one_factory PROPERTIES C_VISIBILITY_PRESET hidden)

add_executable(reelvise_conversion_core_tests
  tests/ConvertLogicTest.cpp
  tests/ConversionQueueTest.cpp
  tests/ShapeRegionTest.cpp
  tests/ConversionModesTest.cpp
  tests/EngineBindingTest.cpp
  tests/CommandLineTest.cpp
  app/CommandLine.cpp)
target_link_libraries(reelvise_conversion_core_tests PRIVATE reelvise_conversion_test_support
  reelvise_convert_cli project_version)
target_compile_definitions(reelvise_conversion_core_tests PRIVATE
  ENGINE_LIBRARY="$<TARGET_FILE:encodery>"
  ONE_FACTORY_LIBRARY="$<TARGET_FILE:encodery_one_factory>"
  BINARY_FOLDER="${CMAKE_BINARY_DIR}/bin")
add_dependencies(reelvise_conversion_core_tests encodery encodery_one_factory)
gtest_discover_tests(reelvise_conversion_core_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS "reelvise" TIMEOUT 120)

add_executable(reelvise_conversion_ui_tests tests/ConvertWindowTest.cpp)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(reelvise_conversion_ui_tests PRIVATE reelvise_ui reelvise_conversion_test_support
  Qt6::Test)
target_compile_definitions(reelvise_conversion_ui_tests PRIVATE ENGINE_LIBRARY="$<TARGET_FILE:encodery>")
add_dependencies(reelvise_conversion_ui_tests encodery)
# The tests choose the offscreen platform themselves (main); the one
# variable that the discovery can pass keeps x265's own leak out.
set(reelvise_lsan "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/encodery/tests/lsan.supp")
gtest_discover_tests(reelvise_conversion_ui_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS "reelvise" TIMEOUT 180 ENVIRONMENT "${reelvise_lsan}")

# reelvise-convert: MODE INPUT... [-o FOLDER] over the same engine.
add_library(reelvise_convert_cli STATIC convert/ConvertArguments.cpp)
target_link_libraries(reelvise_convert_cli PUBLIC reelvise_core)
add_executable(reelvise-convert convert/main.cpp)
target_link_libraries(reelvise-convert PRIVATE reelvise_convert_cli project_version)
add_dependencies(reelvise-convert encodery)

add_executable(reelvise_convert_tests tests/ConvertProgramTest.cpp)
target_link_libraries(reelvise_convert_tests PRIVATE project_options reelvise_core GTest::gtest_main)
target_compile_definitions(reelvise_convert_tests PRIVATE
  CONVERT_PROGRAM="$<TARGET_FILE:reelvise-convert>")
add_dependencies(reelvise_convert_tests reelvise-convert)
gtest_discover_tests(reelvise_convert_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS "reelvise" TIMEOUT 180 ENVIRONMENT "${reelvise_lsan}")

# Drags from a file manager and files on the command line, on a virtual
# screen with a real pointer (Xvfb, xdotool); REELVISE_SHOTS=FOLDER keeps
# screenshots.
add_executable(reelvise_drag_source tests/DragSource.cpp)
target_link_libraries(reelvise_drag_source PRIVATE project_options Qt6::Widgets)
add_test(NAME reelvise_desktop_drop_and_files
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/desktop_test.sh $<TARGET_FILE_DIR:Reelvise>
          $<TARGET_FILE:reelvise_drag_source>)
set_tests_properties(reelvise_desktop_drop_and_files PROPERTIES LABELS reelvise TIMEOUT 300)

add_test(NAME reelvise_ends_in_order_on_sigterm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/sigterm_test.sh $<TARGET_FILE:Reelvise>)
set_tests_properties(reelvise_ends_in_order_on_sigterm PROPERTIES LABELS reelvise TIMEOUT 60)

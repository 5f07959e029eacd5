# Helpers shared by every layer's CMakeLists.txt.

# The game's layers above the engine, bottom up (tools/check-layers.txt holds
# every include to the same order). globe lives in worldmap/globe/.
set(GLOBELLE_GAME_LAYERS records text web analytics sound ads navigation puzzle stagelist worldmap globe shell scene)

# globelle_layer(NAME [DEPENDS lib...]): one static library made of every
# source file in the layer's folder, so adding a class never edits a list.
function(globelle_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A subfolder with a CMakeLists.txt of its own is a layer of its own.
  file(GLOB_RECURSE nested ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${nested})
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# globelle_tests(LAYER [LIBS lib...]): one GoogleTest program per layer from
# tests/<layer>/*.cpp; every test carries the layer as its ctest label.
function(globelle_tests layer)
  cmake_parse_arguments(ARG "" "FOLDER" "LIBS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${layer})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${layer}_tests ${sources})
  target_link_libraries(${layer}_tests PRIVATE test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${layer}_tests
    PROPERTIES LABELS ${layer}
    ENVIRONMENT "GLOBELLE_ASSETS=${CMAKE_SOURCE_DIR}/assets;GLOBELLE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Helpers shared by every layer's CMakeLists.txt.

# The game's layers above the engine, bottom up.
set(GLOBELLE_GAME_LAYERS puzzle progress worldmap shell web ads analytics scene)

# globelle_existing_game_layers(OUT): those of them that have joined the build.
function(globelle_existing_game_layers out)
  set(found)
  foreach(layer ${GLOBELLE_GAME_LAYERS})
    if(TARGET ${layer})
      list(APPEND found ${layer})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# globelle_layer(NAME [DEPENDS lib...]): one static library made of every
# source file in the layer's folder, so adding a class never edits a list.
function(globelle_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# globelle_tests(LAYER [LIBS lib...]): one GoogleTest program per layer from
# tests/<layer>/*.cpp; every test carries the layer as its ctest label.
function(globelle_tests layer)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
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

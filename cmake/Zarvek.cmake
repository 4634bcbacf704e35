set(ZV_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)

# zv_layer(name DIRS d1 d2 ... LIBS l1 l2 ...): one static library from every source in the folders.
function(zv_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LIBS;EXCLUDE;EXCLUDE_ABS" ${ARGN})
  set(srcs)
  foreach(d ${L_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h
                                  ${CMAKE_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  foreach(x ${L_EXCLUDE_ABS})
    list(REMOVE_ITEM srcs ${x})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  target_compile_options(${name} PRIVATE ${ZV_WARNINGS})
endfunction()

# zv_test(name DIRS d1 ... LIBS l1 ... [LABELS l1 ...]): one GoogleTest program from every source in the
# folders.
function(zv_test name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS;LABELS" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE zv_testsupport ${T_LIBS})
  target_compile_options(${name} PRIVATE ${ZV_WARNINGS})
  set(labels)
  if(T_LABELS)
    set(labels LABELS ${T_LABELS})
  endif()
  # A test program's child-process entries (suites ending in Child, run by their parent test) and its
  # picture tools (suites ending in Pictures, run by hand) are not tests of their own.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    TEST_FILTER "-*Child.*:*Pictures.*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZV_BIN_DIR=${ZV_BIN}"
               TIMEOUT 300
               ${labels})
endfunction()

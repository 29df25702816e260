# Warnings are errors in our own code; third-party headers come in as system includes.
function(pd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# pd_library(name DIR folder DEPS ...): a static library from every .cpp in one folder.
function(pd_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT sources)
    # A subsystem folder that has no sources yet still carries its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  pd_warnings(${name})
endfunction()

# pd_test(name DIR folder DEPS ...): one GoogleTest executable per folder, run as one CTest entry.
function(pd_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} pd_test_support GTest::gtest GTest::gmock)
  pd_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # The network the tests see is a faked machine's with one connected interface, never the
  # host's: the suite passes the same in a container, a chroot or a namespace without a network.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "PD_CONTENT_DIR=${PD_CONTENT_DIR};PD_NETWORK_ROOT=${CMAKE_SOURCE_DIR}/tests/support/network")
endfunction()

# pd_layer_check(folder [LIB target] ALLOWS prefix...): every #include "..." of our own in folder
# must start with one of the allowed prefixes (a folder may include only itself and what lies
# below it). Runs as part of the build, before LIB compiles, and again when a file changes.
function(pd_layer_check folder)
  cmake_parse_arguments(ARG "" "LIB" "ALLOWS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  string(REPLACE "/" "_" name "${folder}")
  set(stamp "${CMAKE_BINARY_DIR}/layers/${name}.ok")
  string(REPLACE ";" "," allows "${ARG_ALLOWS}")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWS=${allows} -DROOT=${CMAKE_SOURCE_DIR}
            -DSTAMP=${stamp} -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${files} "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)
  add_custom_target(layers_${name} ALL DEPENDS "${stamp}")
  # The folder's library waits for the check, so a wrong-way include stops the build early.
  if(ARG_LIB)
    add_dependencies(${ARG_LIB} layers_${name})
  endif()
endfunction()

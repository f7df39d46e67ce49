# velmora_library(<target> DIR <dir> [DEPS <targets...>] [EXCLUDE <subdirs...>])
# A static library made of every .cpp below <dir> (sources are globbed so that
# adding a file needs no edit here). EXCLUDE names subfolders that belong to
# another target.
function(velmora_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${ARG_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# velmora_tests(<target> DIR <dir> DEPS <targets...>)
# One GoogleTest executable per test folder, registered with ctest.
function(velmora_tests target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  # Tests read the generated model, gallery and narration.
  add_dependencies(${target} velmora_content)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} velmora_test_support GTest::gmock GTest::gtest GTest::gtest_main)
  # Test data files are found from the source tree, whatever the build folder.
  target_compile_definitions(${target} PRIVATE VELMORA_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELMORA_ASSETS=${VELMORA_ASSETS_DIR};VELMORA_GENERATED_ASSETS=${VELMORA_GENERATED_ASSETS_DIR}")
endfunction()

# velmora_benchmark(<target> SOURCES <files...> DEPS <targets...>)
function(velmora_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# velmora_fuzz_target(<name> SOURCES <files...> DEPS <targets...> [SEEDS <dirs...>])
# A libFuzzer program (clang's -fsanitize=fuzzer) built only in the sanitizer
# build, registered with ctest as fuzz_<name>: it runs for
# VELMORA_FUZZ_SECONDS (default 5) with its new inputs kept in
# <build>/fuzz/<name> and the SEEDS folders read as its starting corpus
# (assets/ and generated content; nothing is copied). A crash, a leak, a
# sanitizer report or an input slower than 10 s fails the test.
function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEEDS" ${ARGN})
  if(NOT VELMORA_SANITIZE)
    return()
  endif()
  set(target velmora_fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${corpus})
  if(NOT DEFINED VELMORA_FUZZ_SECONDS)
    set(VELMORA_FUZZ_SECONDS 5)
  endif()
  add_test(NAME fuzz_${name}
    COMMAND ${target} -max_total_time=${VELMORA_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2560
            -max_len=262144 -print_final_stats=1 ${corpus} ${ARG_SEEDS})
  set_tests_properties(fuzz_${name} PROPERTIES
    ENVIRONMENT "VELMORA_ASSETS=${VELMORA_ASSETS_DIR};VELMORA_GENERATED_ASSETS=${VELMORA_GENERATED_ASSETS_DIR}")
endfunction()

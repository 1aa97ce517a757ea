# One library target per source folder; sources are globbed so adding a file needs no CMake edit.
set(POOL_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 at -O3 reports -Wrestrict inside std::string's operator+ (a known false positive of its
# inliner, fixed in GCC 13). It stays a warning there, so the Release build of a plain string
# concatenation doesn't fail; every other warning is still an error.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND POOL_WARNINGS -Wno-error=restrict)
endif()

function(pool_defaults target)
    target_compile_options(${target} PRIVATE ${POOL_WARNINGS})
    target_compile_definitions(${target} PRIVATE GLM_FORCE_XYZW_ONLY=0)
endfunction()

# pool_library(name DIR dir DEPS a b c)
function(pool_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    file(GLOB_RECURSE cpps CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT cpps)
        # A folder with headers only (or none yet) still makes a linkable target.
        set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${stub} "// no sources yet\n")
        list(APPEND srcs ${stub})
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    pool_defaults(${name})
endfunction()

# pool_test(name DIR dir DEPS a b c): one GoogleTest executable per test folder.
function(pool_test name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} pool_test_support GTest::gtest GTest::gmock)
    pool_defaults(${name})
    # The test main (tests/support/TestMain.cpp) sets the headless drivers and asset folders.
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

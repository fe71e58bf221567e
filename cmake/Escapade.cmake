# Shared build settings and the helpers every folder uses.

add_library(escapade_options INTERFACE)
target_compile_options(escapade_options INTERFACE -Wall -Wextra)
if(ESCAPADE_WERROR)
    target_compile_options(escapade_options INTERFACE -Werror)
endif()
if(ESCAPADE_SANITIZE)
    # Line tables are all a sanitizer report needs; full debug info in every test binary fills
    # a small disk.
    target_compile_options(escapade_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                      -fno-sanitize-recover=undefined -g1)
    target_link_options(escapade_options INTERFACE -fsanitize=address,undefined)
endif()
if(ESCAPADE_FUZZ)
    # Coverage for libFuzzer in every library, and the sanitizers that turn bad memory use and
    # undefined behaviour into findings.
    target_compile_options(escapade_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(escapade_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(escapade_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)

# escapade_module(NAME [DEPS targets...])
# One static library per source folder, named esc_<NAME>, built from every .cpp in the folder.
function(escapade_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(esc_${name} STATIC ${sources})
        target_link_libraries(esc_${name} PUBLIC escapade_options ${ARG_DEPS})
    else()
        add_library(esc_${name} INTERFACE)
        target_link_libraries(esc_${name} INTERFACE escapade_options ${ARG_DEPS})
    endif()
endfunction()

# escapade_test_area(NAME DIR [COUNT_ALLOCATIONS] [LABEL label] [DEPS targets...])
# One GoogleTest executable per test folder, registered with ctest under LABEL (default "unit",
# the label the sanitizer run takes). COUNT_ALLOCATIONS links the operator new that counts
# (tests/support/AllocationCounter.hpp).
function(escapade_test_area name dir)
    cmake_parse_arguments(ARG "COUNT_ALLOCATIONS" "LABEL" "DEPS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    if(ARG_COUNT_ALLOCATIONS)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
    endif()
    add_executable(test_${name} ${sources})
    target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(test_${name} PRIVATE escapade_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE
        ESCAPADE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ESCAPADE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${ARG_LABEL})
endfunction()

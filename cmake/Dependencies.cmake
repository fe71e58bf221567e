# Every third-party library comes from Debian's packages (deps/debian-packages.txt).

find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(Bullet REQUIRED)
# glTF models: a small, well-kept loader with Debian's system json and stb underneath.
find_package(TinyGLTF REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(OpenGL REQUIRED)
find_package(PkgConfig REQUIRED)
# GL entry points are loaded by libepoxy, so the renderer needs no hand-written loader.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

if(ESCAPADE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(ESCAPADE_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Bullet's config file gives variables, not targets.
add_library(escapade_bullet INTERFACE)
target_include_directories(escapade_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(escapade_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
target_link_directories(escapade_bullet INTERFACE ${BULLET_ROOT_DIR}/${BULLET_LIBRARY_DIRS})

# Recast/Detour ships libraries and headers, no config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(escapade_recast INTERFACE)
target_include_directories(escapade_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(escapade_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Dear ImGui: Debian ships the core as a library and the backends as sources.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIB imgui REQUIRED)
# Debian's ImGui uses the system's stb for font rasterising and rectangle packing.
find_library(STB_LIB stb REQUIRED)
add_library(escapade_imgui INTERFACE)
target_include_directories(escapade_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR})
target_link_libraries(escapade_imgui INTERFACE ${IMGUI_LIB} ${STB_LIB})

# Version header: version, commit and build type, shown by --version and the log's first line.
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE ESCAPADE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ESCAPADE_COMMIT)
    set(ESCAPADE_COMMIT "unknown")
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.hpp.in ${PROJECT_BINARY_DIR}/generated/escapade/Version.hpp @ONLY)

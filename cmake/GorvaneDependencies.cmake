# Every outside library is a Debian 12 package installed by tools/setup-deps.sh.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(SDL2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED)
# The session service's channel and the datagram seal (libsodium), the
# broker's standings (SQLite).
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(SQLite3 REQUIRED)

# Dear ImGui 1.86 ships as one static archive with its SDL2 and OpenGL3 back ends.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(gorvane_imgui INTERFACE)
# Its include folders also list stb's, so the back ends are found below
# ImGui's own include folder rather than below every folder in the list.
target_include_directories(gorvane_imgui INTERFACE ${IMGUI_INCLUDE_DIRS} ${IMGUI_INCLUDEDIR}/backends)
target_link_libraries(gorvane_imgui INTERFACE ${IMGUI_LINK_LIBRARIES} SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})

if(GORVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(GORVANE_BUILD_LAUNCHER)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
endif()

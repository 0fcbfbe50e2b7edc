# The browser build's libraries. SDL2 and Bullet are built for WebAssembly from Debian's source
# packages into KORVANE_WEB_PREFIX (scripts/web does it); OpenAL (on WebAudio) and GLES 3 (on WebGL 2)
# come with the compiler; GLM and nlohmann-json are header-only and come from the system.
set(KORVANE_WEB_PREFIX "" CACHE PATH "Where SDL2 and Bullet for WebAssembly are installed")
if(NOT KORVANE_WEB_PREFIX OR NOT EXISTS ${KORVANE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "KORVANE_WEB_PREFIX must name the folder holding SDL2 and Bullet for WebAssembly (scripts/web builds it)")
endif()

find_package(SDL2 CONFIG REQUIRED PATHS ${KORVANE_WEB_PREFIX}/lib/cmake/SDL2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()
# The system's header-only libraries, seen through a folder of their own: /usr/include itself would
# bring the desktop C library's headers in ahead of the browser's.
set(_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(_lib glm nlohmann)
  if(NOT EXISTS /usr/include/${_lib})
    message(FATAL_ERROR "/usr/include/${_lib} is missing (scripts/packages.txt installs it)")
  endif()
  file(CREATE_LINK /usr/include/${_lib} ${_web_headers}/${_lib} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${_web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_web_headers})

set(BULLET_INCLUDE_DIRS ${KORVANE_WEB_PREFIX}/include/bullet)
set(BULLET_LINK_LIBRARIES ${KORVANE_WEB_PREFIX}/lib/libBulletDynamics.a ${KORVANE_WEB_PREFIX}/lib/libBulletCollision.a
    ${KORVANE_WEB_PREFIX}/lib/libLinearMath.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(PkgConfig::BULLET INTERFACE ${BULLET_LINK_LIBRARIES})

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3)

# The save tool and its JSON form are desktop tools (they need float parsing this libc++ lacks).
set(KORVANE_SKIPPED_APPS korvane-save)
set(KORVANE_SKIPPED_GAME_SOURCES "/game/savedata/SaveJson\\.cpp$")

# Debian's libstb.a holds the implementations natively; here they are compiled from its headers.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(stb PUBLIC /usr/include/stb)
# The browser has no dynamic loader to link; the name stays so the engine's link line reads the same.
add_library(dl INTERFACE)

# Content files report faults by exception, so exceptions stay on. Not worth seeing here: that this
# libc++'s coroutines are the experimental ones, and pedantry about EM_ASM's inline JavaScript.
add_compile_options(-fexceptions)
set(KORVANE_WEB_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension
    -Wno-gnu-zero-variadic-macro-arguments)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

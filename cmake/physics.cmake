# Physics: match the rigid-body library's scalar precision, found by linking against it, and give the
# step benchmark the library's headers for its bare comparison world.
include(CheckCXXSourceCompiles)
set(_korvane_bullet_probe "
#include <btBulletDynamicsCommon.h>
int main() {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody body(info);
  body.setMassProps(2, btVector3(1, 1, 1));
  return body.getInvMass() > 0 ? 0 : 1;
}")
set(CMAKE_REQUIRED_INCLUDES ${BULLET_INCLUDE_DIRS})
set(CMAKE_REQUIRED_LIBRARIES ${BULLET_LINK_LIBRARIES})
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles("${_korvane_bullet_probe}" KORVANE_BULLET_SINGLE_PRECISION)
set(_korvane_bullet_defines "")
if(NOT KORVANE_BULLET_SINGLE_PRECISION)
  set(CMAKE_REQUIRED_DEFINITIONS -DBT_USE_DOUBLE_PRECISION)
  check_cxx_source_compiles("${_korvane_bullet_probe}" KORVANE_BULLET_DOUBLE_PRECISION)
  unset(CMAKE_REQUIRED_DEFINITIONS)
  if(NOT KORVANE_BULLET_DOUBLE_PRECISION)
    message(FATAL_ERROR "Cannot link against Bullet in single or double precision")
  endif()
  set(_korvane_bullet_defines BT_USE_DOUBLE_PRECISION)
endif()
unset(CMAKE_REQUIRED_INCLUDES)
unset(CMAKE_REQUIRED_LIBRARIES)
unset(CMAKE_REQUIRED_QUIET)
if(KORVANE_BULLET_SINGLE_PRECISION)
  message(STATUS "Bullet: single precision")
else()
  message(STATUS "Bullet: double precision")
endif()

if(TARGET korvane_engine_physics AND _korvane_bullet_defines)
  target_compile_definitions(korvane_engine_physics PRIVATE ${_korvane_bullet_defines})
endif()
if(TARGET bench_physics_step)
  target_link_libraries(bench_physics_step PRIVATE PkgConfig::BULLET)
  if(_korvane_bullet_defines)
    target_compile_definitions(bench_physics_step PRIVATE ${_korvane_bullet_defines})
  endif()
endif()

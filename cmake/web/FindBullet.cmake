# SPDX-License-Identifier: GPL-3.0-or-later
# Bullet in the web prefix: the three libraries the game links. CMake's own FindBullet also
# insists on BulletSoftBody, which the prefix does not build. Sets what that module sets.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet)
set(BULLET_LIBRARIES)
foreach(lib BulletDynamics BulletCollision LinearMath)
  find_library(BULLET_${lib}_LIBRARY ${lib})
  list(APPEND BULLET_LIBRARIES ${BULLET_${lib}_LIBRARY})
endforeach()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Bullet REQUIRED_VARS BULLET_INCLUDE_DIR
  BULLET_BulletDynamics_LIBRARY BULLET_BulletCollision_LIBRARY BULLET_LinearMath_LIBRARY)
set(BULLET_INCLUDE_DIRS ${BULLET_INCLUDE_DIR})

# What `cmake --install` puts under the prefix: the three shared libraries with their
# SONAMEs, their headers in the folders they have in the source tree, a CMake package
# (find_package(kelvo) giving kelvo::platform, kelvo::kelvo and kelvo::memory) and
# pkg-config files. Headers are found by folder, so a new subsystem is installed without
# touching this file:
#   include/kelvo/platform/<library>/*.h    include root of kelvo::platform ("core/I18NString.h")
#   include/kelvo/kelvo/<subsystem>/*.h     include root of kelvo::kelvo ("foundation/OVRAMember.h")
#   include/kelvo/adapters/memory/*.h       include root of kelvo::memory ("memory/MemCube.h")
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KELVO_INCLUDE_ROOT ${CMAKE_INSTALL_INCLUDEDIR}/kelvo)
set(KELVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kelvo)

# kelvo_install_library(<target> <export name> <include root> <header folder>): the
# include root is the folder, relative to the source tree, that the target's includes
# start at; every header below the header folder is installed at its place below it.
function(kelvo_install_library target export_name include_root header_dir)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name} INSTALL_RPATH "$ORIGIN")
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${KELVO_INCLUDE_ROOT}/${include_root}>)
  install(TARGETS ${target} EXPORT kelvoTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(root ${PROJECT_SOURCE_DIR}/${include_root})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/${header_dir}/*.h)
  foreach(header ${headers})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${root}/${header} DESTINATION ${KELVO_INCLUDE_ROOT}/${include_root}/${folder})
  endforeach()
endfunction()

kelvo_install_library(kelvo_platform platform platform .)
kelvo_install_library(kelvo kelvo kelvo .)
set(KELVO_PACKAGE_TARGETS "kelvo::platform kelvo::kelvo")
if(TARGET kelvo_memory)
  kelvo_install_library(kelvo_memory memory adapters memory)
  set(KELVO_PACKAGE_TARGETS "${KELVO_PACKAGE_TARGETS} kelvo::memory")
endif()

install(EXPORT kelvoTargets NAMESPACE kelvo:: DESTINATION ${KELVO_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kelvoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/kelvoConfig.cmake INSTALL_DESTINATION ${KELVO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kelvoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kelvoConfig.cmake ${PROJECT_BINARY_DIR}/kelvoConfigVersion.cmake
        DESTINATION ${KELVO_CMAKE_DIR})

# pkg-config files name the prefix relative to their own folder, so the tree can be
# installed under any prefix (cmake --install --prefix) and moved afterwards.
file(RELATIVE_PATH KELVO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KELVO_PC_TO_PREFIX ${KELVO_PC_TO_PREFIX})
foreach(pc kelvo kelvo-memory)
  if(pc STREQUAL "kelvo-memory" AND NOT TARGET kelvo_memory)
    continue()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# Script mode (cmake -P): one step of the package tests, on the tree installed at PREFIX.
#   MODE=install    installs BUILD_DIR into PREFIX afresh and checks the libraries' SONAMEs
#   MODE=cmake      configures and builds consumer/ through find_package(kelvo), runs it
#   MODE=pkgconfig  compiles consumer/main.cpp with what pkg-config gives, runs it
#   MODE=headers    configures and builds headers/, which compiles each installed header alone
# Also given: WORK (a scratch folder), SOURCE (this folder), LIBDIR (below PREFIX),
# CXX and CXX_FLAGS (the compiler and the flags a program loading the libraries needs),
# SOVERSION, READELF, PKG_CONFIG.
cmake_minimum_required(VERSION 3.25)

# Runs a command; its output goes into the failure message when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "failed (${status}): ${line}\n${out}")
  endif()
endfunction()

# Runs the consumer program and compares what it prints with expected.txt.
function(check_consumer program)
  execute_process(COMMAND ${program} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${SOURCE}/consumer/expected.txt expected)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program} (exit ${status}) printed\n${out}${err}\ninstead of\n${expected}")
  endif()
endfunction()

# Configures and builds an outside project that sees the installed package only.
function(build_outside name)
  file(REMOVE_RECURSE ${WORK}/${name})
  run(${CMAKE_COMMAND} -S ${SOURCE}/${name} -B ${WORK}/${name} -DCMAKE_BUILD_TYPE=Debug
      -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${PREFIX}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  # The outer make's job server is not ours to use.
  run(${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
      ${CMAKE_COMMAND} --build ${WORK}/${name} --parallel 2)
endfunction()

if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
  foreach(library kelvo_platform kelvo kelvo_memory)
    set(soname lib${library}.so.${SOVERSION})
    if(NOT EXISTS ${PREFIX}/${LIBDIR}/${soname})
      message(FATAL_ERROR "${soname} is not installed in ${PREFIX}/${LIBDIR}")
    endif()
    execute_process(COMMAND ${READELF} -d ${PREFIX}/${LIBDIR}/lib${library}.so OUTPUT_VARIABLE dynamic)
    if(NOT dynamic MATCHES "Library soname: \\[${soname}\\]")
      message(FATAL_ERROR "lib${library}.so does not carry the SONAME ${soname}:\n${dynamic}")
    endif()
  endforeach()
elseif(MODE STREQUAL "cmake")
  build_outside(consumer)
  check_consumer(${WORK}/consumer/consumer)
elseif(MODE STREQUAL "pkgconfig")
  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs kelvo-memory RESULT_VARIABLE status
                  OUTPUT_VARIABLE flags ERROR_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know kelvo-memory:\n${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(own UNIX_COMMAND "${CXX_FLAGS}")
  file(MAKE_DIRECTORY ${WORK}/pkgconfig)
  run(${CXX} -std=c++20 ${own} ${SOURCE}/consumer/main.cpp ${flags} -Wl,-rpath,${PREFIX}/${LIBDIR}
      -o ${WORK}/pkgconfig/consumer)
  check_consumer(${WORK}/pkgconfig/consumer)
elseif(MODE STREQUAL "headers")
  build_outside(headers)
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()

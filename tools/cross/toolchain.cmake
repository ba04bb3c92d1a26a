# Cross build for the handheld's ARM processor with Debian's cross compilers
# (crossbuild-essential-armhf or -arm64) against a sysroot of Debian's own
# ARM packages. tools/cross.sh makes the sysroot and passes:
#   -DKESTREL_CROSS_ARCH=armhf|arm64  -DKESTREL_SYSROOT=/path/to/sysroot
# Without KESTREL_SYSROOT only the engine builds (-DKESTREL_ENGINE_ONLY=ON
# -DKESTREL_TESTS=OFF): the cross compiler's own C and C++ libraries in
# /usr/<triplet> are all it needs, and qemu finds them there.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTREL_CROSS_ARCH KESTREL_SYSROOT)
if(NOT KESTREL_CROSS_ARCH)
  set(KESTREL_CROSS_ARCH armhf)
endif()
if(KESTREL_CROSS_ARCH STREQUAL "armhf")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(KESTREL_TRIPLET arm-linux-gnueabihf)
  set(KESTREL_QEMU qemu-arm)
elseif(KESTREL_CROSS_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(KESTREL_TRIPLET aarch64-linux-gnu)
  set(KESTREL_QEMU qemu-aarch64)
else()
  message(FATAL_ERROR "KESTREL_CROSS_ARCH is armhf or arm64, not ${KESTREL_CROSS_ARCH}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KESTREL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KESTREL_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTREL_TRIPLET})
if(KESTREL_SYSROOT)
  set(CMAKE_SYSROOT ${KESTREL_SYSROOT})
  set(KESTREL_RUNTIME_ROOT ${KESTREL_SYSROOT})
else()
  set(KESTREL_RUNTIME_ROOT /usr/${KESTREL_TRIPLET})
endif()
# GCC notes on every std::vector of records that the ARM calling convention
# changed in GCC 7.1; nothing here mixes code built by older compilers.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
set(CMAKE_FIND_ROOT_PATH ${KESTREL_RUNTIME_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The libraries SDL pulls in (X11, sound, ...) are found for linking in the
# sysroot's library folders.
if(KESTREL_SYSROOT)
  foreach(dir lib/${KESTREL_TRIPLET} usr/lib/${KESTREL_TRIPLET})
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${KESTREL_SYSROOT}/${dir}")
  endforeach()
endif()
# Test discovery and ctest run the ARM programs under user-mode emulation.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTREL_QEMU} -L ${KESTREL_RUNTIME_ROOT})
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KESTREL_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${KESTREL_SYSROOT}/usr/lib/${KESTREL_TRIPLET}/pkgconfig:${KESTREL_SYSROOT}/usr/share/pkgconfig)

# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (crossbuild-essential-arm64) against a sysroot of Debian's arm64 packages,
# as scripts/cross-arm64 prepares it. Programs the build runs itself (CTest's
# tests) go through qemu-aarch64-static with the same sysroot, so no binfmt
# registration is needed.
#
# The sysroot is build/arm64-sysroot unless GRIMSEW_ARM64_SYSROOT names
# another; it is read from the environment because CMake re-reads this file
# for each compiler check without the cache.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(DEFINED ENV{GRIMSEW_ARM64_SYSROOT})
  set(sysroot "$ENV{GRIMSEW_ARM64_SYSROOT}")
else()
  get_filename_component(sysroot "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot" ABSOLUTE)
endif()
if(NOT EXISTS "${sysroot}/usr/include/aarch64-linux-gnu")
  message(FATAL_ERROR "No arm64 sysroot in ${sysroot}; scripts/cross-arm64 makes it")
endif()

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${sysroot}")

# Libraries, headers and CMake packages come from the sysroot only; the
# build's own tools (none so far) would come from the machine.
set(CMAKE_FIND_ROOT_PATH "${sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes the paths they give.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${sysroot}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${sysroot}/usr/lib/aarch64-linux-gnu/pkgconfig:${sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${sysroot}")

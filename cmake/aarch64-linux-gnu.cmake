# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 multiarch libraries.
# Needs crossbuild-essential-arm64 and the arm64 packages of tools/packages-arm64.txt (pkg-config, libraries);
# tools/test-aarch64.sh installs them.
# The programs run under `qemu-aarch64 -L /` (the aarch64 preset's emulator): the loader and libc under / are
# the multiarch ones Bullet and Detour were built against. With -L /usr/aarch64-linux-gnu the cross toolchain's
# own libc meets them instead, and every thread start hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the arm64 libraries")

# Multiarch keeps the arm64 libraries under / beside the native ones: libraries, headers and packages are
# looked up there (and in the cross toolchain's own folder), programs on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

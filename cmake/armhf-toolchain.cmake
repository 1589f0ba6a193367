# Cross build for the controller: 32-bit ARM, hard float (Debian armhf).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake
# Needs Debian's cross compiler (g++-arm-linux-gnueabihf), the armhf packages
# of the libraries (libpcre2-dev:armhf, zlib1g-dev:armhf, libgtest-dev:armhf)
# and, to run the tests, libstdc++6:armhf and qemu-user: ctest runs every
# armhf program under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(KORDAL_ARMHF_TRIPLET arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${KORDAL_ARMHF_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KORDAL_ARMHF_TRIPLET}-g++)

# 64-bit file offsets and inode numbers: a 32-bit off_t or ino_t fails
# (EOVERFLOW) on large files, inode numbers and directory cookies, which a
# 64-bit kernel hands out to the emulated programs too.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")

# Debian multiarch: the armhf libraries and their CMake packages live in
# /usr/lib/arm-linux-gnueabihf, the headers in /usr/include (and its
# arm-linux-gnueabihf subdirectory). Libraries, headers and packages are
# searched in the armhf and the architecture-independent directories, never
# in the amd64 ones; programs (pkg-config, qemu) are the host's.
set(CMAKE_LIBRARY_ARCHITECTURE ${KORDAL_ARMHF_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
                      /usr/lib/x86_64-linux-gnu/cmake /usr/lib/x86_64-linux-gnu/pkgconfig)

# pkg-config answers for the armhf packages.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KORDAL_ARMHF_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs (and gtest_discover_tests) run under user-mode emulation;
# the armhf loader and libraries come from the multiarch packages.
find_program(KORDAL_QEMU_ARM qemu-arm)
if(KORDAL_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORDAL_QEMU_ARM})
endif()

# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The
# test programs run under qemu-user, which finds the target's C and C++
# libraries in the cross compiler's sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian's arm64 packages (libgtest-dev:arm64) install under
# /usr/lib/aarch64-linux-gnu; naming the architecture keeps the host's
# x86-64 copies out of every search.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

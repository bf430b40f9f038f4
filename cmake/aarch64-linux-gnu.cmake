# Cross-building for arm64 on a Debian amd64 machine: Debian's aarch64-linux-gnu compilers and the
# arm64 libraries of its multiarch packages (in /usr/lib/aarch64-linux-gnu, headers shared), Qt's
# code generators (moc, uic, rcc) of the machine itself, and the arm64 programs run by qemu-user
# wherever the build runs one (the tests' discovery, ctest). scripts/arm64.sh uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
# Libraries and headers of the target only; programs of the machine itself.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

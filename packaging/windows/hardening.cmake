# The protections every Windows binary made here carries, the programs and the
# libraries built from Debian's sources alike (scripts/lib/windows-deps puts
# this file beside its own toolchain file): stack canaries in every function
# with a local array or an address taken, fortified string and memory calls
# where the size is known, and address space layout randomisation (with the
# relocations it needs, 64-bit wide) and DEP. The canary check ends in
# libssp-0.dll, which the linker pulls in for -fstack-protector-strong.
# Set, not appended: CMake reads a toolchain file more than once.
set(CMAKE_C_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat")
endforeach()

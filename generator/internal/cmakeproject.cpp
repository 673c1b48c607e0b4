/*
 * Holds the text of four build files for a bare Cortex-M0 as raw string literals, returned as
 * views that stay valid for the whole run. The texts depend on each other: the CMake list names
 * the linker script and the start-up source, and the start-up code uses symbols the linker script
 * defines. A rename in one therefore has to be carried into the others and into the path constants
 * of the header.
 */
#include "generator/internal/cmakeproject.h"

namespace zr::generator {

// The cache entry is forced because project() can leave an empty CMAKE_BUILD_TYPE there, which a
// plain cache set would not replace. LINK_DEPENDS relinks when only the linker script changes.
// Separate sections per function and object let --gc-sections drop unused code. The size tool is
// looked for beside the compiler first, so a toolchain outside PATH works too.
std::string_view cmakeListsSource()
{
    return R"(# The ZR540 demo for a generic Cortex-M0, built with arm-none-eabi-gcc:
#   cmake -B build --toolchain arm-none-eabi-gcc.cmake
#   cmake --build build
# gives build/zr540_demo.elf and prints its size.
cmake_minimum_required(VERSION 3.21)
project(zr540_demo C)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Debug, Release, RelWithDebInfo or MinSizeRel" FORCE)
endif()

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)

set(cpu_flags -mcpu=cortex-m0 -mthumb)
set(linker_script ${CMAKE_CURRENT_SOURCE_DIR}/cortex-m0.ld)

add_executable(zr540_demo
  User/main.c
  User/startup_gcc.c
  User/zr540_port.c
  Driver/zr540.c
)
set_target_properties(zr540_demo PROPERTIES SUFFIX .elf LINK_DEPENDS ${linker_script})
target_include_directories(zr540_demo PRIVATE Driver User)
target_compile_options(zr540_demo PRIVATE ${cpu_flags} -Wall -Wextra -ffunction-sections -fdata-sections)
# No C library is needed: startup_gcc.c fills RAM and calls main; libgcc brings the
# arithmetic the Cortex-M0 has no instructions for.
target_link_options(zr540_demo PRIVATE ${cpu_flags} -nostdlib -T ${linker_script} -Wl,--gc-sections
  -Wl,-Map=zr540_demo.map)
target_link_libraries(zr540_demo PRIVATE gcc)

get_filename_component(toolchain_dir ${CMAKE_C_COMPILER} DIRECTORY)
find_program(ARM_NONE_EABI_SIZE arm-none-eabi-size HINTS ${toolchain_dir} REQUIRED)
add_custom_command(TARGET zr540_demo POST_BUILD
  COMMAND ${ARM_NONE_EABI_SIZE} $<TARGET_FILE_NAME:zr540_demo>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:zr540_demo>
  VERBATIM)
)";
}

// The system name Generic makes CMake cross-compile without an operating system. A compiler given
// on the command line wins, as the default is set only when none is present. Programs are searched
// on the host, while libraries and headers are confined to the target root, so host ones are not
// picked up.
std::string_view cmakeToolchainSource()
{
    return R"(# arm-none-eabi-gcc for a bare Cortex-M0: cmake -B build --toolchain arm-none-eabi-gcc.cmake
# The compiler is looked up on PATH; give -DCMAKE_C_COMPILER=... for another one.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER arm-none-eabi-gcc)
endif()

# A test program cannot be linked without the project's linker script: test a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
)";
}

// The vector table is placed first so that it sits at address 0, where the core fetches its stack
// pointer and reset address; KEEP saves it from --gc-sections. The data section runs in RAM but is
// stored in flash, and _sidata is that flash address. Both ends of .data and .bss are aligned to 4
// because the start-up code moves whole words. With 128K of RAM, _estack is 0x20000000 + 0x20000 =
// 0x20020000.
std::string_view linkerScriptSource()
{
    return R"(/*
 * cortex-m0.ld - the memory of the generic Cortex-M0 the project targets: 256 KiB of
 * flash at 0x00000000, 128 KiB of RAM at 0x20000000. Change the two lengths for your part.
 */
ENTRY(Reset_Handler)

MEMORY
{
    FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 256K
    RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 128K
}

/* The stack grows down from the end of RAM. */
_estack = ORIGIN(RAM) + LENGTH(RAM);

SECTIONS
{
    .isr_vector :
    {
        KEEP(*(.isr_vector))
    } > FLASH

    .text :
    {
        *(.text*)
        *(.rodata*)
        . = ALIGN(4);
    } > FLASH

    .ARM.exidx :
    {
        *(.ARM.exidx*)
    } > FLASH

    _sidata = LOADADDR(.data);

    .data :
    {
        . = ALIGN(4);
        _sdata = .;
        *(.data*)
        . = ALIGN(4);
        _edata = .;
    } > RAM AT > FLASH

    .bss (NOLOAD) :
    {
        . = ALIGN(4);
        _sbss = .;
        *(.bss*)
        *(COMMON)
        . = ALIGN(4);
        _ebss = .;
    } > RAM
}
)";
}

// The linker symbols are declared as arrays so that their names give addresses, not stored values.
// The 16 entries end with SysTick at index 15; device interrupts would begin at index 16, so
// enabling one means extending the table.
std::string_view gccStartupSource()
{
    return R"(/*
 * startup_gcc.c - vector table and reset handler of a generic Cortex-M0 for GCC: copies
 * the initial values of .data from flash, clears .bss and calls main. The symbols come
 * from cortex-m0.ld.
 */
#include <stdint.h>

typedef void (*zr540_vector_t)(void);

extern int main(void);
void Reset_Handler(void);
void Default_Handler(void);

extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];
extern uint32_t _estack[];

__attribute__((section(".isr_vector"), used))
const zr540_vector_t vector_table[16] = {
    (zr540_vector_t)(void *)_estack, /* initial stack pointer */
    Reset_Handler,
    Default_Handler, /* NMI */
    Default_Handler, /* HardFault */
    0, 0, 0, 0, 0, 0, 0,
    Default_Handler, /* SVCall */
    0, 0,
    Default_Handler, /* PendSV */
    Default_Handler, /* SysTick */
};

void Reset_Handler(void)
{
    /* Volatile, so that the compiler does not turn the loops into calls of memcpy and
     * memset, which a build without a C library does not have. */
    volatile uint32_t *to = _sdata;
    const uint32_t *from = _sidata;
    while (to < _edata) {
        *to++ = *from++;
    }
    for (to = _sbss; to < _ebss; ++to) {
        *to = 0u;
    }
    (void)main();
    for (;;) {
    }
}

void Default_Handler(void)
{
    for (;;) {
    }
}
)";
}

} // namespace zr::generator

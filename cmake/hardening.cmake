# Debian's usual hardening for the ELF builds: a stack protector, a
# position-independent executable, relocations read-only and bound at start,
# and the checked forms of the C library's string and memory functions.
# The Windows build (PE, mingw) takes none of it.
if(WIN32)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The checks need optimisation, and the sanitizers bring checks of their own
# that the checked functions would hide.
if(NOT QORVAN_SANITIZE AND NOT QORVAN_FUZZ)
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

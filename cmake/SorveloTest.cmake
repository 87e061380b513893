# sorvelo_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
#
# Builds one QtTest executable and registers it with CTest. GUI tests run on
# the offscreen platform so that they need no display, in CI as on a desktop.
# The sanitizers' settings for every test of the sanitizer build, written
# only here: abort on the first report, and leaks fail except the third-party
# ones in tests/lsan.supp. For a run by hand they are also written to
# <build>/ambiente-sanitizer.sh, to be sourced:
#     (. build-asan/ambiente-sanitizer.sh && build-asan/bin/sorvelo)
set(SORVELO_AMBIENTE_SANITIZER)
if(SORVELO_SANITIZE)
    set(SORVELO_AMBIENTE_SANITIZER
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    set(righe "# Written by CMake: the sanitizers' settings of the tests.\n")
    foreach(variabile IN LISTS SORVELO_AMBIENTE_SANITIZER)
        string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "export \\1='\\2'\n" riga "${variabile}")
        string(APPEND righe "${riga}")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/ambiente-sanitizer.sh "${righe}")
endif()

function(sorvelo_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test sorvelo_options)
    add_test(NAME ${name} COMMAND ${name})
    # A data folder of the user's that does not exist: no update of the
    # catalogue left by a run of the program on this machine reaches a test.
    set(env "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/Testing/senza-dati-utente" ${ARG_ENVIRONMENT})
    if(ARG_GUI)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    list(APPEND env ${SORVELO_AMBIENTE_SANITIZER})
    if(env)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

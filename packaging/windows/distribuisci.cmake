# Gathers a runnable copy of the Windows programs in one folder: the
# executables, every DLL they load (found by walking the import tables, with
# objdump, not listed here), the Qt plugins of the Qt modules they load, and the
# catalogue. What is copied is stripped of its symbols and debugging data,
# which nobody who installs the program needs; the build folder keeps the
# files whole, for debugging.
#
# cmake "-DESEGUIBILI=<sorvelo.exe;sorvelo-cf.exe>" -DCATALOGO=<Comuni.mdb> -DDESTINAZIONE=<folder>
#       -DQT_PREFISSO=<cross Qt> "-DCARTELLE_DLL=<dir;dir...>"
#       [-DSISTEMA32=<a Windows system32 folder>] -P distribuisci.cmake
#
# A DLL that is not found in CARTELLE_DLL must be a DLL of Windows itself: it
# is accepted when SISTEMA32 (for example a Wine prefix's) holds it, and the
# script fails otherwise, naming it.
cmake_minimum_required(VERSION 3.25)

foreach(v ESEGUIBILI CATALOGO DESTINAZIONE QT_PREFISSO CARTELLE_DLL)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "distribuisci.cmake: ${v} is not set")
    endif()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
if(NOT CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND x86_64-w64-mingw32-objdump)
endif()
if(NOT STRIP)
    set(STRIP x86_64-w64-mingw32-strip)
endif()

# The walk writes the names of the DLLs in lower case, as Windows, which does
# not tell case apart, may; on this file system Qt6Core.dll is then not found
# as qt6core.dll. So it searches twins of the DLL folders that hold lower-case
# links to their DLLs, and what it finds is traced back to the real file.
set(gemelle "${DESTINAZIONE}-minuscole")
file(REMOVE_RECURSE "${gemelle}")
set(cartelle_ricerca)
set(indice 0)
foreach(cartella IN LISTS CARTELLE_DLL)
    set(gemella "${gemelle}/${indice}")
    file(MAKE_DIRECTORY "${gemella}")
    file(GLOB dll_cartella "${cartella}/*.dll" "${cartella}/*.DLL")
    foreach(f IN LISTS dll_cartella)
        get_filename_component(nome "${f}" NAME)
        string(TOLOWER "${nome}" nome)
        if(NOT EXISTS "${gemella}/${nome}")
            file(CREATE_LINK "${f}" "${gemella}/${nome}" SYMBOLIC)
        endif()
    endforeach()
    list(APPEND cartelle_ricerca "${gemella}")
    math(EXPR indice "${indice} + 1")
endforeach()

# dipendenze(<out resolved> <out unresolved> <binaries...>)
function(dipendenze risolte mancanti)
    file(GET_RUNTIME_DEPENDENCIES
        RESOLVED_DEPENDENCIES_VAR r
        UNRESOLVED_DEPENDENCIES_VAR u
        EXECUTABLES ${ESEGUIBILI}
        MODULES ${ARGN}
        DIRECTORIES ${cartelle_ricerca}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")
    set(reali)
    foreach(d IN LISTS r)
        file(REAL_PATH "${d}" reale)
        list(APPEND reali "${reale}")
    endforeach()
    list(REMOVE_DUPLICATES reali)
    set(${risolte} ${reali} PARENT_SCOPE)
    set(${mancanti} ${u} PARENT_SCOPE)
endfunction()

# The plugins of one Qt module, as Qt's own CMake package lists them:
# <type>/<file>.dll relative to the plugin folder.
function(plugin_del_modulo modulo uscita)
    file(GLOB elenchi "${QT_PREFISSO}/lib/cmake/Qt6${modulo}/Qt6*PluginTargets-*.cmake")
    set(trovati)
    foreach(elenco IN LISTS elenchi)
        file(STRINGS "${elenco}" righe REGEX "/plugins/[^/]+/[^/\"]+\\.dll")
        foreach(riga IN LISTS righe)
            string(REGEX MATCH "/plugins/([^/]+/[^/\"]+\\.dll)" _ "${riga}")
            list(APPEND trovati "${CMAKE_MATCH_1}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES trovati)
    set(${uscita} ${trovati} PARENT_SCOPE)
endfunction()

# Plugins and DLLs depend on each other (a plugin may load a Qt module that
# brings its own plugins): repeat until nothing new turns up.
set(plugin)
set(moduli_visti)
while(TRUE)
    set(percorsi_plugin)
    foreach(p IN LISTS plugin)
        list(APPEND percorsi_plugin "${QT_PREFISSO}/plugins/${p}")
    endforeach()
    dipendenze(dll mancanti ${percorsi_plugin})
    set(nuovi FALSE)
    foreach(d IN LISTS dll)
        get_filename_component(nome "${d}" NAME)
        if(nome MATCHES "^Qt6([A-Za-z]+)\\.dll$" AND NOT CMAKE_MATCH_1 IN_LIST moduli_visti)
            set(modulo ${CMAKE_MATCH_1})
            list(APPEND moduli_visti ${modulo})
            plugin_del_modulo(${modulo} del_modulo)
            foreach(p IN LISTS del_modulo)
                if(NOT p IN_LIST plugin)
                    list(APPEND plugin ${p})
                    set(nuovi TRUE)
                endif()
            endforeach()
        endif()
    endforeach()
    if(NOT nuovi)
        break()
    endif()
endwhile()

# Whatever was not found must belong to Windows.
set(sconosciute)
foreach(m IN LISTS mancanti)
    string(TOLOWER "${m}" minuscolo)
    set(di_sistema FALSE)
    if(DEFINED SISTEMA32)
        file(GLOB in_sistema32 "${SISTEMA32}/*")
        foreach(f IN LISTS in_sistema32)
            get_filename_component(n "${f}" NAME)
            string(TOLOWER "${n}" n)
            if(n STREQUAL minuscolo)
                set(di_sistema TRUE)
                break()
            endif()
        endforeach()
    endif()
    if(NOT di_sistema)
        list(APPEND sconosciute ${m})
    endif()
endforeach()
if(sconosciute)
    message(FATAL_ERROR "DLLs found neither beside Qt and the compiler nor among Windows' own: ${sconosciute}")
endif()

file(REMOVE_RECURSE "${DESTINAZIONE}")
file(MAKE_DIRECTORY "${DESTINAZIONE}")
file(COPY ${ESEGUIBILI} "${CATALOGO}" DESTINATION "${DESTINAZIONE}")
foreach(d IN LISTS dll)
    file(COPY "${d}" DESTINATION "${DESTINAZIONE}")
endforeach()
# Qt looks for plugins in <type> folders beside the executable.
foreach(p IN LISTS plugin)
    get_filename_component(tipo "${p}" DIRECTORY)
    file(COPY "${QT_PREFISSO}/plugins/${p}" DESTINATION "${DESTINAZIONE}/${tipo}")
endforeach()

file(GLOB_RECURSE binari "${DESTINAZIONE}/*.exe" "${DESTINAZIONE}/*.dll")
foreach(f IN LISTS binari)
    execute_process(COMMAND ${STRIP} --strip-unneeded "${f}" RESULT_VARIABLE esito)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "${STRIP} failed on ${f}")
    endif()
endforeach()

list(LENGTH dll n_dll)
list(JOIN moduli_visti ", " testo_moduli)
list(JOIN plugin ", " testo_plugin)
file(REMOVE_RECURSE "${gemelle}")
message(STATUS "Deployed to ${DESTINAZIONE}: ${n_dll} DLLs; Qt modules ${testo_moduli}; plugins ${testo_plugin}")

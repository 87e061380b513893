# What a Windows program carries inside its .exe: the icon Explorer, the
# taskbar and the installed-programs list show, a version resource (the
# file's Properties: product, version, description, copyright) and an
# application manifest (per-monitor DPI awareness and the common controls
# version 6, as Qt expects). Included by the top-level CMakeLists.txt for
# Windows builds only.
#
#     sorvelo_risorse_windows(<target> "<description>")

enable_language(RC)
find_program(SORVELO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SORVELO_ICOTOOL icotool REQUIRED)

# The .ico, from the same picture as the Linux icons, at the sizes Windows
# asks for (16 to 256 pixels), every one in full colour with its transparency
# (icotool would otherwise pick a 16-colour palette for a picture of few
# colours, losing the soft edges); the largest is kept as PNG inside the file.
set(SORVELO_ICONA_WINDOWS ${CMAKE_BINARY_DIR}/windows/sorvelo.ico)
set(_svg ${PROJECT_SOURCE_DIR}/packaging/linux/example.sorvelo.Sorvelo.svg)
set(_cartella_png ${CMAKE_BINARY_DIR}/windows/icone)
set(_png)
foreach(n 16 20 24 32 40 48 64 128)
    list(APPEND _png ${_cartella_png}/${n}x${n}/apps/example.sorvelo.Sorvelo.png)
endforeach()
set(_png_256 ${_cartella_png}/256x256/apps/example.sorvelo.Sorvelo.png)
add_custom_command(
    OUTPUT ${SORVELO_ICONA_WINDOWS}
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/rendi_icone.sh ${_svg} ${_cartella_png}
            16 20 24 32 40 48 64 128 256
    COMMAND ${SORVELO_ICOTOOL} --create --output=${SORVELO_ICONA_WINDOWS} --bit-depth=32 ${_png}
            --raw=${_png_256}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/rendi_icone.sh ${_svg}
    COMMENT "Rendering the Windows icon sorvelo.ico"
    VERBATIM)
add_custom_target(sorvelo_icona_windows DEPENDS ${SORVELO_ICONA_WINDOWS})

string(TIMESTAMP SORVELO_ANNO_COSTRUZIONE "%Y" UTC)

function(sorvelo_risorse_windows target descrizione)
    set(NOME_FILE "${target}.exe")
    set(DESCRIZIONE "${descrizione}")
    set(ICONA "${SORVELO_ICONA_WINDOWS}")
    set(MANIFESTO "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    set(NOME_TARGET "${target}")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/programma.manifest.in
        ${MANIFESTO} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/risorse.rc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${SORVELO_ICONA_WINDOWS};${MANIFESTO}")
    add_dependencies(${target} sorvelo_icona_windows)
endfunction()

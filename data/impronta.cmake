# Writes USCITA from MODELLO with the MD5 digest of CATALOGO in place of
# @IMPRONTA@. Run at build time, once the catalogue is built. The output is
# touched even when its text is the same, so that it is newer than the
# catalogue and the rule does not run again at every build.
file(MD5 "${CATALOGO}" IMPRONTA)
configure_file("${MODELLO}" "${USCITA}" @ONLY)
file(TOUCH "${USCITA}")

; Sorvelo's Windows installer (NSIS 3, 64-bit).
;
; makensis -DVERSIONE=<x.y.z> -DUSCITA=<installer.exe> -DICONA=<sorvelo.ico>
;          -DELENCO_FILE=<installa.nsh> -DELENCO_RIMOZIONE=<disinstalla.nsh> sorvelo.nsi
;
; The two lists are written by scripts/windows/elenchi-nsis.sh from the
; deployed folder: one installs every file, the other removes exactly those
; files and their folders, so the uninstaller takes away what was installed and
; nothing else.
;
; Installs under Program Files, adds three Start-menu entries (the program,
; its verification window and its list window) and an entry in the
; system's list of installed programs. /S installs and uninstalls silently.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NOME "Sorvelo"
!define VERIFICA "Verifica codice fiscale"
!define ELENCO "Elenco di persone"
!define CHIAVE_DISINSTALLA "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvelo"

Name "${NOME}"
OutFile "${USCITA}"
; The program's own icon, for the installer and its uninstaller.
Icon "${ICONA}"
UninstallIcon "${ICONA}"
InstallDir "$PROGRAMFILES64\${NOME}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSIONE}.0"
VIAddVersionKey "ProductName" "${NOME}"
VIAddVersionKey "ProductVersion" "${VERSIONE}"
VIAddVersionKey "FileVersion" "${VERSIONE}"
VIAddVersionKey "FileDescription" "${NOME} ${VERSIONE}"
VIAddVersionKey "LegalCopyright" ""

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Sorvelo"
    !include "${ELENCO_FILE}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\${NOME}"
    CreateShortcut "$SMPROGRAMS\${NOME}\${NOME}.lnk" "$INSTDIR\sorvelo.exe" "" "$INSTDIR\sorvelo.exe" 0
    ; The verification window alone, started with --verifica.
    CreateShortcut "$SMPROGRAMS\${NOME}\${VERIFICA}.lnk" "$INSTDIR\sorvelo.exe" "--verifica" "$INSTDIR\sorvelo.exe" 0
    ; The list window alone, started with --elenco.
    CreateShortcut "$SMPROGRAMS\${NOME}\${ELENCO}.lnk" "$INSTDIR\sorvelo.exe" "--elenco" "$INSTDIR\sorvelo.exe" 0

    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "DisplayName" "${NOME}"
    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "DisplayVersion" "${VERSIONE}"
    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "DisplayIcon" "$INSTDIR\sorvelo.exe"
    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${CHIAVE_DISINSTALLA}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${CHIAVE_DISINSTALLA}" "NoModify" 1
    WriteRegDWORD HKLM "${CHIAVE_DISINSTALLA}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${NOME}\${NOME}.lnk"
    Delete "$SMPROGRAMS\${NOME}\${VERIFICA}.lnk"
    Delete "$SMPROGRAMS\${NOME}\${ELENCO}.lnk"
    RMDir "$SMPROGRAMS\${NOME}"
    DeleteRegKey HKLM "${CHIAVE_DISINSTALLA}"

    !include "${ELENCO_RIMOZIONE}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: files the user put there stay.
    RMDir "$INSTDIR"
SectionEnd

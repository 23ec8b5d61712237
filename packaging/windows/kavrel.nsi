; Kavrel's Windows installer, built by makensis from the folder scripts/build-windows.sh lays
; out. Per user: no administrator rights, installed under %LOCALAPPDATA%\Programs\Kavrel, a
; Start-menu shortcut and an entry in "Apps & features". "/S" installs silently; the
; in-program update starts it that way.
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.3.5 -DSOURCE_DIR=deploy -DOUTFILE=setup.exe kavrel.nsi

; A 64-bit installer for the 64-bit program (it also runs where only 64-bit Windows
; programs can, such as a Wine without its 32-bit half).
Target amd64-unicode
!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef SOURCE_DIR
  !error "SOURCE_DIR (the deployable folder) is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "Kavrel-Setup-${VERSION}.exe"
!endif

!define PRODUCT "Tessar Orvanta Pro"
!define PUBLISHER "Tessar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kavrel"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The daily reminder task the program registers (task_scheduler_reminder_timer.h).
!define REMINDER_TASK "Kavrel Hatırlatma"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kavrel"
SetCompressor /SOLID lzma
ManifestDPIAware true
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1055 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1055 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1055 "FileDescription" "${PRODUCT} kurulumu"
VIAddVersionKey /LANG=1055 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "LegalCopyright" "© ${PUBLISHER}"

!include "MUI2.nsh"
!define MUI_ICON "${SOURCE_DIR}\kavrel.ico"
!define MUI_UNICON "${SOURCE_DIR}\kavrel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kavrel.exe"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"

; An update starts this installer and then ends the program: wait until the program's file
; can be replaced (at most 15 s).
Function WaitForProgramExit
  IfFileExists "$INSTDIR\kavrel.exe" 0 done
  StrCpy $1 0
  retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\kavrel.exe" a
    IfErrors 0 free
    IntOp $1 $1 + 1
    IntCmp $1 30 done
    Sleep 500
    Goto retry
  free:
    FileClose $0
  done:
FunctionEnd

Section "Kavrel"
  Call WaitForProgramExit
  SetOutPath "$INSTDIR"
  File /r "${SOURCE_DIR}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\kavrel.exe" "" "$INSTDIR\kavrel.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kavrel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's plans, settings and backups live elsewhere (Documents, the registry) and stay.
Section "Uninstall"
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /F /TN "${REMINDER_TASK}"'
  Pop $0
  Delete "${SHORTCUT}"
  ; Only what the installer put there: the folder may have been chosen with /D.
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\fonts"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\kavrel.ico"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

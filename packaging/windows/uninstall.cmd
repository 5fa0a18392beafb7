@echo off
rem Removes Zerpo as install.cmd installed it for the current user. The screen saver chosen before
rem comes back, but only while Zerpo is still the one selected. Running it again changes nothing.
rem Every step is checked with "if errorlevel", which behaves the same in every cmd. The file goes
rem first: a running Zerpo.scr cannot be removed, and then nothing else is changed either.
rem The zip holds this file in code page 932, as install.cmd (which says why).
setlocal EnableExtensions DisableDelayedExpansion
call :japanese

if not defined LOCALAPPDATA goto :absent
set "folder=%LOCALAPPDATA%\Programs\Zerpo"
set "target=%folder%\Zerpo.scr"
rem What install.cmd found selected; an earlier install.cmd wrote it to a file instead.
set "record=HKCU\Software\Zerpo\Screen saver before Zerpo"
set "previous=%folder%\previous-screen-saver.txt"
set "key=HKCU\Control Panel\Desktop"
rem cmd's own error messages go here, to be quoted as the cause in a sentence of ours.
set "errors=%TEMP%\zerpo-uninstall-%RANDOM%.txt"

call :read_current
if not defined current_is_zerpo if not exist "%target%" goto :absent

rem del reports a file it could not remove, but its status does not tell.
if exist "%target%" del /f /q "%target%" >"%errors%" 2>&1
if not exist "%target%" goto :removed
call :cause
if defined ja echo "%target%" を削除できません: %cause%
if defined ja echo Zerpo が動いているのかもしれません。終わらせてから、もう一度 uninstall.cmd を実行してください。
if defined ja echo 何も変えていません。
echo Cannot remove "%target%": %cause%
echo Zerpo may be running: end it, then run uninstall.cmd again.
echo Nothing was changed.
goto :end_failed

:removed
if defined current_is_zerpo goto :give_back
if defined current_set (
    if defined ja echo いま選ばれているスクリーンセーバーは Zerpo ではないので、そのままにします。
    echo The screen saver selected now is not Zerpo; it stays selected.
) else (
    if defined ja echo スクリーンセーバーは選ばれていません。そのままにします。
    echo No screen saver is selected; that stays so.
)
goto :tidy

:give_back
rem What the install found comes back as it was, a value that was not there included: the record's
rem values are copied back by reg itself, so no path passes through a cmd variable. Without a
rem record none is selected.
if not exist "%previous%" goto :from_record
reg query "%record%" >nul 2>nul
if not errorlevel 1 goto :from_record
call :record_from_file
if errorlevel 1 goto :not_given_back
:from_record
reg query "%record%" >nul 2>nul
if errorlevel 1 goto :clear
reg copy "%record%" "%key%" /f >nul 2>nul
if errorlevel 1 goto :not_given_back
for %%N in (SCRNSAVE.EXE ScreenSaveActive) do (
    reg query "%record%" /v %%N >nul 2>nul
    if errorlevel 1 reg delete "%key%" /v %%N /f >nul 2>nul
)
call :same_as_record SCRNSAVE.EXE
if errorlevel 1 goto :not_given_back
call :same_as_record ScreenSaveActive
if errorlevel 1 goto :not_given_back
set "given_back="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%record%" /v SCRNSAVE.EXE 2^>nul') do (
    if /i "%%A"=="SCRNSAVE.EXE" if not "%%C"=="" (
        set "given_back=1"
        if defined ja echo Zerpo の前に選ばれていたスクリーンセーバーに戻しました: "%%C"
        echo The screen saver chosen before Zerpo is selected again: "%%C"
    )
)
if not defined given_back goto :none_selected
goto :tidy

:clear
reg delete "%key%" /v SCRNSAVE.EXE /f >nul 2>nul
reg add "%key%" /v ScreenSaveActive /t REG_SZ /d 0 /f >nul
if errorlevel 1 goto :not_given_back
reg query "%key%" /v SCRNSAVE.EXE >nul 2>nul
if not errorlevel 1 goto :not_given_back
:none_selected
if defined ja echo スクリーンセーバーは「なし」になりました。
echo No screen saver is selected now.

:tidy
reg delete "%record%" /f >nul 2>nul
call :drop_empty_key "HKCU\Software\Zerpo"
if exist "%previous%" del /f /q "%previous%"
rd "%folder%" 2>nul
if defined ja echo "%folder%" から Zerpo を削除しました。
echo Removed Zerpo from "%folder%".
call :end
exit /b 0

:not_given_back
if defined ja echo "%target%" は削除しましたが、前のスクリーンセーバーの選択を戻せませんでした。
echo Removed "%target%", but could not give back the screen saver selected before Zerpo.
call :end
exit /b 1

:absent
if defined ja echo この利用者には Zerpo はインストールされていません。削除するものはありません。
echo Zerpo is not installed for this user: there is nothing to remove.
call :end
exit /b 0

:end_failed
if defined ja echo Zerpo を完全には削除できませんでした。
echo Zerpo was not removed completely.
call :end
exit /b 1

rem :end - the temporary file goes; opened from Explorer (cmd /c "path\uninstall.cmd"), the window
rem would close before its text could be read, and started from a prompt it would not.
:end
if defined errors if exist "%errors%" del /f /q "%errors%" 2>nul
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if defined line if /i not "!line:%~f0=!"=="!line!" pause
endlocal
exit /b 0

rem :cause - the first line cmd wrote into the errors file, in the variable cause.
:cause
set "cause="
for /f "usebackq delims=" %%L in ("%errors%") do if not defined cause set "cause=%%L"
if not defined cause set "cause=an unknown error."
exit /b 0

rem :read_current - current_set is 1 when the Desktop key has a SCRNSAVE.EXE that is not empty, and
rem current_is_zerpo when it names the installed Zerpo.scr, in long or short form. The value itself
rem stays in for variables: a cmd variable expanded again would lose its % and ! characters.
:read_current
set "current_set="
set "current_is_zerpo="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v SCRNSAVE.EXE 2^>nul') do (
    if /i "%%A"=="SCRNSAVE.EXE" if not "%%C"=="" set "current_set=1"
    if /i "%%A"=="SCRNSAVE.EXE" for %%F in ("%target%") do (
        if /i "%%C"=="%%~fF" set "current_is_zerpo=1"
        if /i "%%C"=="%%~sF" set "current_is_zerpo=1"
    )
)
exit /b 0

rem :record_from_file - the record made from an earlier install.cmd's file (lines active=,
rem active_set=, saver=), whose values went through cmd variables then; an empty saver was none.
:record_from_file
reg delete "%record%" /f >nul 2>nul
reg add "%record%" /f >nul 2>nul
if errorlevel 1 exit /b 1
rem Wine's reg gives a key it makes an empty default value, which reg copy would carry over.
reg delete "%record%" /ve /f >nul 2>nul
set "file_active_set="
for /f "usebackq tokens=1,* delims==" %%A in ("%previous%") do (
    if "%%A"=="active_set" if not "%%B"=="" set "file_active_set=1"
    if "%%A"=="active" if not "%%B"=="" set "file_active_set=1"
)
for /f "usebackq tokens=1,* delims==" %%A in ("%previous%") do (
    if "%%A"=="saver" if not "%%B"=="" reg add "%record%" /v SCRNSAVE.EXE /t REG_SZ /d "%%B" /f >nul 2>nul
    if "%%A"=="active" if defined file_active_set reg add "%record%" /v ScreenSaveActive /t REG_SZ /d "%%B" /f >nul 2>nul
)
exit /b 0

rem :same_as_record NAME - errorlevel 0 when the Desktop key's value NAME and the record's are both
rem missing, or both there with the same type and data.
:same_as_record
set "in_key="
set "in_record="
set "same="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v %~1 2^>nul') do (
    if /i "%%A"=="%~1" set "in_key=1"
    for /f "skip=2 tokens=1,2,*" %%D in ('reg query "%record%" /v %~1 2^>nul') do (
        if /i "%%A"=="%~1" if /i "%%D"=="%~1" if "%%B"=="%%E" if "%%C"=="%%F" set "same=1"
    )
)
for /f "skip=2 tokens=1" %%A in ('reg query "%record%" /v %~1 2^>nul') do if /i "%%A"=="%~1" set "in_record=1"
if defined in_key if not defined same exit /b 1
if not defined in_key if defined in_record exit /b 1
exit /b 0

rem :drop_empty_key KEY - KEY goes when it holds nothing more: reg query prints only its name (Wine's
rem prints nothing at all).
:drop_empty_key
set "lines=0"
for /f %%L in ('reg query "%~1" 2^>nul') do set /a "lines+=1" >nul
if %lines% LEQ 1 reg delete "%~1" /f >nul 2>nul
exit /b 0

rem :japanese - ja is set when the console's code page is 932. Without a console chcp says 0, and
rem the system's OEM code page, the one a console would start with, applies.
:japanese
set "ja="
set "codepage=0"
for /f "tokens=2 delims=:." %%C in ('chcp') do set /a "codepage=%%C" >nul 2>nul
if not "%codepage%"=="0" goto :japanese_known
for /f "tokens=1,2,*" %%A in ('reg query "HKLM\SYSTEM\CurrentControlSet\Control\Nls\CodePage" /v OEMCP 2^>nul') do (
    if /i "%%A"=="OEMCP" set "codepage=%%C"
)
:japanese_known
if "%codepage%"=="932" set "ja=1"
exit /b 0

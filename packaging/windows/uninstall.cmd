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
set "previous=%folder%\previous-screen-saver.txt"
set "key=HKCU\Control Panel\Desktop"
rem cmd's own error messages go here, to be quoted as the cause in a sentence of ours.
set "errors=%TEMP%\zerpo-uninstall-%RANDOM%.txt"

call :read SCRNSAVE.EXE current
set "selected_zerpo="
call :is_zerpo "%current%"
if not errorlevel 1 set "selected_zerpo=1"
if not defined selected_zerpo if not exist "%target%" goto :absent
set "recorded="
set "prev_active="
set "prev_active_set="
set "prev_saver="
if exist "%previous%" (
    set "recorded=1"
    for /f "usebackq tokens=1,* delims==" %%A in ("%previous%") do set "prev_%%A=%%B"
)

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
if defined selected_zerpo goto :give_back
if defined current (
    if defined ja echo いま選ばれているスクリーンセーバーは Zerpo ではないので、そのままにします。
    echo The screen saver selected now is not Zerpo; it stays selected.
) else (
    if defined ja echo スクリーンセーバーは選ばれていません。そのままにします。
    echo No screen saver is selected; that stays so.
)
goto :tidy

:give_back
rem What the install found comes back as it was, a value that was not there included. Without that
rem record, or when the saver chosen before is gone, none is selected.
if not defined recorded goto :clear
if defined prev_saver if not exist "%prev_saver%" goto :clear
if defined prev_saver (
    reg add "%key%" /v SCRNSAVE.EXE /t REG_SZ /d "%prev_saver%" /f >nul
) else (
    reg delete "%key%" /v SCRNSAVE.EXE /f >nul 2>nul
)
call :expect SCRNSAVE.EXE "%prev_saver%" "%prev_saver%"
if errorlevel 1 goto :not_given_back
rem A record written before active_set was kept: a value is known to have been there when not empty.
if defined prev_active set "prev_active_set=1"
if defined prev_active_set (
    reg add "%key%" /v ScreenSaveActive /t REG_SZ /d "%prev_active%" /f >nul
) else (
    reg delete "%key%" /v ScreenSaveActive /f >nul 2>nul
)
call :expect ScreenSaveActive "%prev_active_set%" "%prev_active%"
if errorlevel 1 goto :not_given_back
if not defined prev_saver goto :none_selected
if defined ja echo Zerpo の前に選ばれていたスクリーンセーバーに戻しました: "%prev_saver%"
echo The screen saver chosen before Zerpo is selected again: "%prev_saver%"
goto :tidy

:clear
reg delete "%key%" /v SCRNSAVE.EXE /f >nul 2>nul
reg add "%key%" /v ScreenSaveActive /t REG_SZ /d 0 /f >nul
if errorlevel 1 goto :not_given_back
call :expect SCRNSAVE.EXE "" ""
if errorlevel 1 goto :not_given_back
:none_selected
if defined ja echo スクリーンセーバーは「なし」になりました。
echo No screen saver is selected now.

:tidy
if exist "%previous%" del /f /q "%previous%"
rd "%folder%" 2>nul
if defined ja echo "%folder%" から Zerpo を削除しました。
echo Removed Zerpo from "%folder%".
call :end
exit /b 0

:not_given_back
if defined ja echo "%target%" は削除しましたが、スクリーンセーバーの選択を戻せませんでした。
echo Removed "%target%", but could not change the screen saver that is selected.
goto :end_failed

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

rem :read NAME VARIABLE - a value of the Desktop key into VARIABLE, empty when it is not set or
rem empty; VARIABLE_set is 1 when the value is there at all.
:read
set "%~2="
set "%~2_set="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v %~1 2^>nul') do (
    if /i "%%A"=="%~1" set "%~2=%%C"& set "%~2_set=1"
)
exit /b 0

rem :expect NAME PRESENT VALUE - errorlevel 0 when the Desktop key's value NAME is there with VALUE
rem if PRESENT is not empty, and is not there if it is.
:expect
call :read %~1 found
if "%~2"=="" (
    if defined found_set exit /b 1
    exit /b 0
)
if not defined found_set exit /b 1
if not "%found%"=="%~3" exit /b 1
exit /b 0

rem :is_zerpo PATH - errorlevel 0 when PATH names the installed Zerpo.scr, in long or short form.
:is_zerpo
if "%~1"=="" exit /b 1
for %%F in ("%target%") do (
    if /i "%~1"=="%%~fF" exit /b 0
    if /i "%~1"=="%%~sF" exit /b 0
)
exit /b 1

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

@echo off
rem Removes Zerpo as install.cmd installed it for the current user. The screen saver chosen before
rem comes back, but only while Zerpo is still the one selected. Running it again changes nothing.
rem Every step is checked with "if errorlevel", which behaves the same in every cmd.
setlocal EnableExtensions DisableDelayedExpansion

if not defined LOCALAPPDATA goto :absent
set "folder=%LOCALAPPDATA%\Programs\Zerpo"
set "target=%folder%\Zerpo.scr"
set "previous=%folder%\previous-screen-saver.txt"
set "key=HKCU\Control Panel\Desktop"

call :read SCRNSAVE.EXE current
call :is_zerpo "%current%"
if not errorlevel 1 goto :give_back
if not exist "%target%" goto :absent
echo The screen saver selected now is not Zerpo; it stays selected.
goto :remove

:give_back
set "prev_active="
set "prev_saver="
if exist "%previous%" (
    for /f "usebackq tokens=1,* delims==" %%A in ("%previous%") do set "prev_%%A=%%B"
)
if defined prev_saver if not exist "%prev_saver%" set "prev_saver="
if not defined prev_saver goto :clear
reg add "%key%" /v SCRNSAVE.EXE /t REG_SZ /d "%prev_saver%" /f >nul
if errorlevel 1 goto :failed
if defined prev_active reg add "%key%" /v ScreenSaveActive /t REG_SZ /d "%prev_active%" /f >nul
if errorlevel 1 goto :failed
if not defined prev_active reg delete "%key%" /v ScreenSaveActive /f >nul 2>nul
echo The screen saver chosen before Zerpo is selected again: "%prev_saver%"
goto :remove

:clear
reg delete "%key%" /v SCRNSAVE.EXE /f >nul 2>nul
reg add "%key%" /v ScreenSaveActive /t REG_SZ /d 0 /f >nul
if errorlevel 1 goto :failed
echo No screen saver is selected now.

:remove
if exist "%target%" del /f /q "%target%"
if exist "%target%" (
    echo Cannot remove "%target%". Is Zerpo running?
    goto :failed
)
if exist "%previous%" del /f /q "%previous%"
rd "%folder%" 2>nul
echo Removed Zerpo from "%folder%".
call :pause_if_opened
exit /b 0

:absent
echo Zerpo is not installed for this user: there is nothing to remove.
call :pause_if_opened
exit /b 0

:failed
echo Zerpo was not removed completely.
call :pause_if_opened
exit /b 1

rem :read NAME VARIABLE - a value of the Desktop key into VARIABLE, empty when it is not set.
:read
set "%~2="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v %~1 2^>nul') do (
    if /i "%%A"=="%~1" set "%~2=%%C"
)
exit /b 0

rem :is_zerpo PATH - errorlevel 0 when PATH names the installed Zerpo.scr, in long or short form.
:is_zerpo
if "%~1"=="" exit /b 1
for %%F in ("%target%") do (
    if /i "%~1"=="%%~fF" exit /b 0
    if /i "%~1"=="%%~sF" exit /b 0
)
exit /b 1

rem Opened from Explorer (cmd /c "path\uninstall.cmd"), the window would close before its text
rem could be read; started from a prompt it would not.
:pause_if_opened
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if defined line if /i not "!line:%~f0=!"=="!line!" pause
endlocal
exit /b 0

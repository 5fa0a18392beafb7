@echo off
rem Installs Zerpo for the current user, without administrator rights: copies the Zerpo.scr that
rem matches this Windows to %LOCALAPPDATA%\Programs\Zerpo and selects it as the screen saver.
rem Running it again changes nothing; uninstall.cmd undoes it. Every step is checked with
rem "if errorlevel", which behaves the same in every cmd.
setlocal EnableExtensions DisableDelayedExpansion

rem A 32-bit prompt on 64-bit Windows says x86 and names the real processor in PROCESSOR_ARCHITEW6432.
set "build=32-bit"
if /i "%PROCESSOR_ARCHITECTURE%"=="AMD64" set "build=64-bit"
if /i "%PROCESSOR_ARCHITEW6432%"=="AMD64" set "build=64-bit"
set "source=%~dp0%build%\Zerpo.scr"
if not exist "%source%" (
    echo Cannot install Zerpo: "%source%" is missing.
    echo Unpack the whole zip first, then run install.cmd from the unpacked folder.
    goto :failed
)
if not defined LOCALAPPDATA (
    echo Cannot install Zerpo: LOCALAPPDATA is not set ^(Zerpo needs Windows 7 or later^).
    goto :failed
)
set "folder=%LOCALAPPDATA%\Programs\Zerpo"
set "target=%folder%\Zerpo.scr"
set "previous=%folder%\previous-screen-saver.txt"
set "key=HKCU\Control Panel\Desktop"

if not exist "%folder%\" mkdir "%folder%"
if not exist "%folder%\" (
    echo Cannot make the folder "%folder%".
    goto :failed
)
call :read SCRNSAVE.EXE current
call :read ScreenSaveActive active
call :is_zerpo "%current%"
if not errorlevel 1 goto :copy
rem The choice made before, for uninstall.cmd to give back.
setlocal EnableDelayedExpansion
> "!previous!" echo active=!active!
>> "!previous!" echo saver=!current!
endlocal
if not exist "%previous%" goto :failed

:copy
copy /b /y "%source%" "%target%" >nul
if errorlevel 1 (
    echo Cannot copy Zerpo.scr to "%folder%". Is Zerpo running?
    goto :failed
)
echo Copied the %build% Zerpo.scr to "%folder%".

rem The Screen Saver Settings store the short form of the path, which needs no quotes.
for %%F in ("%target%") do set "selected=%%~sF"
reg add "%key%" /v SCRNSAVE.EXE /t REG_SZ /d "%selected%" /f >nul
if errorlevel 1 goto :failed
reg add "%key%" /v ScreenSaveActive /t REG_SZ /d 1 /f >nul
if errorlevel 1 goto :failed
echo Zerpo is now your screen saver.
echo To set when it starts, open the Screen Saver Settings: control desk.cpl,,@screensaver
call :pause_if_opened
exit /b 0

:failed
echo Zerpo was not installed.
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

rem Opened from Explorer (cmd /c "path\install.cmd"), the window would close before its text
rem could be read; started from a prompt it would not.
:pause_if_opened
setlocal EnableDelayedExpansion
set "line=!cmdcmdline!"
if defined line if /i not "!line:%~f0=!"=="!line!" pause
endlocal
exit /b 0

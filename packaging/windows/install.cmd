@echo off
rem Installs Zerpo for the current user, without administrator rights: copies the Zerpo.scr that
rem matches this Windows to %LOCALAPPDATA%\Programs\Zerpo and selects it as the screen saver.
rem Running it again changes nothing; uninstall.cmd undoes it. Every step is checked with
rem "if errorlevel", which behaves the same in every cmd. Nothing is changed until the copy has
rem succeeded, so a failed run leaves an earlier installation as it was.
rem The zip holds this file in code page 932 (the build converts it): cmd reads a batch file in the
rem console's code page, whatever chcp says later, so the Japanese lines are shown only where that
rem code page is 932; any other console would garble them.
setlocal EnableExtensions DisableDelayedExpansion
call :japanese

rem A 32-bit prompt on 64-bit Windows says x86 and names the real processor in PROCESSOR_ARCHITEW6432.
set "build=32-bit"
set "build_ja=32 ビット版"
if /i "%PROCESSOR_ARCHITECTURE%"=="AMD64" set "build=64-bit"& set "build_ja=64 ビット版"
if /i "%PROCESSOR_ARCHITEW6432%"=="AMD64" set "build=64-bit"& set "build_ja=64 ビット版"
set "source=%~dp0%build%\Zerpo.scr"
if not exist "%source%" (
    if defined ja echo Zerpo をインストールできません: "%source%" がありません。
    if defined ja echo zip をすべて展開してから、展開したフォルダーの install.cmd を実行してください。
    echo Cannot install Zerpo: "%source%" is missing.
    echo Unpack the whole zip first, then run install.cmd from the unpacked folder.
    goto :failed
)
if not defined LOCALAPPDATA (
    if defined ja echo Zerpo をインストールできません: LOCALAPPDATA が設定されていません（Windows 7 以降が必要です）。
    echo Cannot install Zerpo: LOCALAPPDATA is not set ^(Zerpo needs Windows 7 or later^).
    goto :failed
)
set "folder=%LOCALAPPDATA%\Programs\Zerpo"
set "target=%folder%\Zerpo.scr"
rem What was selected before, for uninstall.cmd to give back.
set "record=HKCU\Software\Zerpo\Screen saver before Zerpo"
set "key=HKCU\Control Panel\Desktop"
rem cmd's own error messages go here, to be quoted as the cause in a sentence of ours.
set "errors=%TEMP%\zerpo-install-%RANDOM%.txt"

set "made_folder="
if exist "%folder%\" goto :folder_ready
mkdir "%folder%" >"%errors%" 2>&1
if exist "%folder%\" (
    set "made_folder=1"
    goto :folder_ready
)
call :cause
if defined ja echo フォルダー "%folder%" を作れません: %cause%
echo Cannot make the folder "%folder%": %cause%
goto :failed

:folder_ready
call :read_current
set "was_installed="
if exist "%target%" set "was_installed=1"

copy /b /y "%source%" "%target%" >"%errors%" 2>&1
if not errorlevel 1 goto :copied
call :cause
if defined made_folder rd "%folder%" 2>nul
if not defined was_installed goto :not_copied
rem A running Zerpo.scr cannot be replaced; the old copy stays installed, and selected if it was.
if defined ja echo "%target%" を置き換えられません: %cause%
if defined ja echo Zerpo が動いているのかもしれません。終わらせてから、もう一度 install.cmd を実行してください。
if defined ja echo インストールしてあった Zerpo は元のままです。
echo Cannot replace "%target%": %cause%
echo Zerpo may be running: end it, then run install.cmd again.
echo The installed Zerpo was left as it was.
goto :end_failed
:not_copied
if defined ja echo フォルダー "%folder%" に Zerpo.scr をコピーできません: %cause%
echo Cannot copy Zerpo.scr into the folder "%folder%": %cause%
goto :failed

:copied
if defined ja echo %build_ja%の Zerpo.scr を "%folder%" にコピーしました。
echo Copied the %build% Zerpo.scr to "%folder%".
if defined current_is_zerpo goto :select
rem The choice found is kept as it is, in a key of our own that uninstall.cmd copies back whole
rem (reg copy). Each value goes from reg query to reg add as a for variable only: a variable
rem expanded again (by call, by delayed expansion, or in any expansion by Wine's cmd) would
rem lose its percent signs and exclamation marks. A value not there is not there in the record either.
reg delete "%record%" /f >nul 2>nul
reg add "%record%" /f >nul 2>nul
if errorlevel 1 goto :not_recorded
rem Wine's reg gives a key it makes an empty default value, which reg copy would carry over.
reg delete "%record%" /ve /f >nul 2>nul
for %%N in (SCRNSAVE.EXE ScreenSaveActive) do (
    for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v %%N 2^>nul') do (
        if /i "%%A"=="%%N" reg add "%record%" /v %%N /t %%B /d "%%C" /f >nul 2>nul
    )
)
rem reg query writes in the console's code page: a character outside it comes out as ?, which no
rem path holds. Where reg can compare (not in Wine), the record is checked against the value too.
set "inexact="
reg query "%record%" /v SCRNSAVE.EXE 2>nul | "%SystemRoot%\System32\find.exe" "?" >nul
if not errorlevel 1 set "inexact=1"
reg compare "%key%" "%record%" /v SCRNSAVE.EXE >nul 2>nul
if errorlevel 2 set "inexact=1"
call :same_as_record SCRNSAVE.EXE
if errorlevel 1 set "inexact=1"
call :same_as_record ScreenSaveActive
if errorlevel 1 set "inexact=1"
if not defined inexact goto :select
reg delete "%record%" /f >nul 2>nul
:not_recorded
if defined ja echo Zerpo.scr はコピーしましたが、いまのスクリーンセーバーを正確に控えられないので、選びませんでした。
echo Zerpo.scr was copied but not selected: the screen saver selected now could not be recorded exactly.
goto :end_failed

:select
rem The Screen Saver Settings store the short form of the path, which needs no quotes.
for %%F in ("%target%") do set "selected=%%~sF"
reg add "%key%" /v SCRNSAVE.EXE /t REG_SZ /d "%selected%" /f >nul
if errorlevel 1 goto :not_selected
reg add "%key%" /v ScreenSaveActive /t REG_SZ /d 1 /f >nul
if errorlevel 1 goto :not_selected
if defined ja echo Zerpo をスクリーンセーバーに選びました。
if defined ja echo 始まるまでの時間は、スクリーンセーバーの設定で変えられます: control desk.cpl,,@screensaver
echo Zerpo is now your screen saver.
echo To set when it starts, open the Screen Saver Settings: control desk.cpl,,@screensaver
call :end
exit /b 0

:not_selected
if defined ja echo Zerpo.scr はコピーしましたが、スクリーンセーバーには選べませんでした。
echo Zerpo.scr was copied, but could not be selected as the screen saver.
goto :end_failed

:failed
if defined ja echo Zerpo はインストールされませんでした。
echo Zerpo was not installed.
:end_failed
call :end
exit /b 1

rem :end - the temporary file goes; opened from Explorer (cmd /c "path\install.cmd"), the window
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

rem :read_current - current_is_zerpo is 1 when the Desktop key's SCRNSAVE.EXE names the installed
rem Zerpo.scr, in long or short form. The value stays in for variables (see :copied).
:read_current
set "current_is_zerpo="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v SCRNSAVE.EXE 2^>nul') do (
    if /i "%%A"=="SCRNSAVE.EXE" for %%F in ("%target%") do (
        if /i "%%C"=="%%~fF" set "current_is_zerpo=1"
        if /i "%%C"=="%%~sF" set "current_is_zerpo=1"
    )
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

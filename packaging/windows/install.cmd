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
set "previous=%folder%\previous-screen-saver.txt"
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
call :read SCRNSAVE.EXE current
call :read ScreenSaveActive active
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
call :is_zerpo "%current%"
if not errorlevel 1 goto :select
rem The choice made before, for uninstall.cmd to give back; active_set tells an empty value from
rem none at all.
setlocal EnableDelayedExpansion
> "!previous!" echo active=!active!
>> "!previous!" echo active_set=!active_set!
>> "!previous!" echo saver=!current!
endlocal
if exist "%previous%" goto :select
if defined ja echo "%previous%" を書けません。
echo Cannot write "%previous%".
goto :not_selected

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

rem :read NAME VARIABLE - a value of the Desktop key into VARIABLE, empty when it is not set or
rem empty; VARIABLE_set is 1 when the value is there at all.
:read
set "%~2="
set "%~2_set="
for /f "skip=2 tokens=1,2,*" %%A in ('reg query "%key%" /v %~1 2^>nul') do (
    if /i "%%A"=="%~1" set "%~2=%%C"& set "%~2_set=1"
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

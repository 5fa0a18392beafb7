# Monitors side by side for the end-to-end tests of both suites: Xvfb has one monitor only, so
# these run a real X server, Xorg with the dummy video driver, whose RandR outputs DUMMY0 to
# DUMMY15 can show any areas of its screen. Needs root, Debian's xserver-xorg-core and
# xserver-xorg-video-dummy, and xrandr. Sourced (bash).

# dummy_xorg_start FOLDER: starts Xorg on a free display number with its files in FOLDER; sets
# DISPLAY and DUMMY_XORG_PID. Fails (status 1) when the server does not come up in 20 s.
dummy_xorg_start() {
    local folder=$1 i
    mkdir -p "$folder/xorg.conf.d"
    # No input devices of the machine's own: the tests drive the server through XTEST.
    cat >"$folder/xorg.conf" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3840 2160
    EndSubSection
EndSection
EOF
    Xorg -displayfd 9 -config "$folder/xorg.conf" -configdir "$folder/xorg.conf.d" -noreset -nolisten tcp \
        -logfile "$folder/xorg.log" 9>"$folder/display" >"$folder/xorg.out" 2>&1 &
    DUMMY_XORG_PID=$!
    for i in $(seq 1 200); do
        [ -s "$folder/display" ] && break
        kill -0 "$DUMMY_XORG_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$folder/display" ] || return 1
    export DISPLAY=:$(head -n 1 "$folder/display")
}

# dummy_xorg_monitors WxH+X+Y...: the outputs DUMMY0, DUMMY1, ... show these areas, the first one
# as the primary monitor; the outputs after them are switched off.
dummy_xorg_monitors() {
    local args=() i=0 area mode pos
    for area in "$@"; do
        mode=${area%%+*}
        pos=${area#*+}
        pos=${pos/+/x}
        # The modes are the server's; an output other than the first offers one only once added.
        xrandr --addmode "DUMMY$i" "$mode" 2>/dev/null || true
        args+=(--output "DUMMY$i" --mode "$mode" --pos "$pos")
        ((i == 0)) && args+=(--primary)
        i=$((i + 1))
    done
    for ((; i < 4; i++)); do args+=(--output "DUMMY$i" --off); done
    xrandr "${args[@]}"
}

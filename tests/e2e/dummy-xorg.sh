# Monitors side by side for the end-to-end tests of both suites: Xvfb has one monitor only, so
# these run a real X server, Xorg with the dummy video driver, whose RandR outputs DUMMY0 to
# DUMMY15 can show any areas of its screen. Needs root, Debian's xserver-xorg-core and
# xserver-xorg-video-dummy, and xrandr. Sourced (bash).

# dummy_xorg_start FOLDER: starts Xorg on a free display number with its files in FOLDER; sets
# DISPLAY and DUMMY_XORG_PID. Fails (status 1) when no server comes up.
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
    # A number away from the low ones that no server answers on: the first number without a lock
    # file here may still be another server's (one whose /tmp is not ours holds its abstract
    # socket), and clients would reach that server instead of this one.
    local attempt n
    for attempt in 1 2 3 4 5 6 7 8; do
        n=$((100 + RANDOM % 800))
        [ -e "/tmp/.X$n-lock" ] && continue
        xdpyinfo -display ":$n" >/dev/null 2>&1 && continue
        Xorg ":$n" -config "$folder/xorg.conf" -configdir "$folder/xorg.conf.d" -noreset -nolisten tcp \
            -logfile "$folder/xorg.log" >"$folder/xorg.out" 2>&1 &
        DUMMY_XORG_PID=$!
        for i in $(seq 1 200); do
            kill -0 "$DUMMY_XORG_PID" 2>/dev/null || break
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.1
        done
        kill "$DUMMY_XORG_PID" 2>/dev/null
        wait "$DUMMY_XORG_PID" 2>/dev/null
    done
    return 1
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
    xrandr "${args[@]}" || return 1
    # The driver calls an output connected once it has a mode, but the server learns that only at
    # the next probe, and clients that read the server's current state (Wine) see it no sooner.
    xrandr >/dev/null
}

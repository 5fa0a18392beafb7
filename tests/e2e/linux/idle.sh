# The display may sleep while Zerpo runs: neither the show (/s) nor the hack (--root) resets the X
# server's idle timer or suspends its screen saver. Each runs on its own server, side by side; the
# server's idle time must grow without a drop past 35 s (SDL's own default resets it every 30 s)
# and the server's saver, set to start after 20 s, must turn on.
# Arguments: ZERPO X11PROBE SHOTS_FOLDER IDLEPROBE
source "$(dirname "$0")/lib.sh"
IDLE=$4
unset XSCREENSAVER_WINDOW

modes=(/s --root)
displays=()
pids=()
for i in "${!modes[@]}"; do
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$WORK/display$i" 2>"$WORK/xvfb$i.log" &
    BACKGROUND+=($!)
    poll 10 test -s "$WORK/display$i" || fail "Xvfb did not start"
    displays[i]=:$(head -n1 "$WORK/display$i")
    DISPLAY=${displays[i]} "$IDLE" timeout 20 || fail "cannot set the server's screen-saver timeout"
    DISPLAY=${displays[i]} "$ZERPO" "${modes[i]}" >"$WORK/zerpo$i.out" 2>&1 &
    pids[i]=$!
    BACKGROUND+=("${pids[i]}")
done
drawn() { DISPLAY=$1 "$PROBE" pixels 0 0 800 600 '!000000' | awk '{ exit !($1 > 0) }'; }
for i in "${!modes[@]}"; do
    poll 10 drawn "${displays[i]}" || fail "${modes[i]}: no sprites on the screen"
done

# One sample a second from each server; the idle time only ever grows.
previous=(0 0)
state=()
for ((t = 1; t <= 40; t++)); do
    sleep 1
    for i in "${!modes[@]}"; do
        running "${pids[i]}" || fail "${modes[i]}: zerpo ended: $(cat "$WORK/zerpo$i.out")"
        read -r idle state[i] < <(DISPLAY=${displays[i]} "$IDLE" info) || fail "idleprobe failed"
        ((idle >= previous[i])) ||
            fail "${modes[i]}: the server's idle time dropped from ${previous[i]} ms to $idle ms after $t s"
        previous[i]=$idle
    done
    ((previous[0] > 35000 && previous[1] > 35000)) && break
done
for i in "${!modes[@]}"; do
    ((previous[i] > 35000)) || fail "${modes[i]}: the server's idle time reached only ${previous[i]} ms"
    [[ ${state[i]} == on ]] || fail "${modes[i]}: the server's screen saver is ${state[i]} after ${previous[i]} ms idle"
    ok "${modes[i]}: the server's idle time grew to ${previous[i]} ms and its screen saver turned on"
done

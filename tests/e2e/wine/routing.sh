#!/bin/bash
# Pointer routing in the show: the first movement over the sky only stores the start point,
# movement over a cloud goes to the cloud and does not end the show, movement over the bare sky
# ends it with status 0.
. "$(dirname "$0")/lib.sh"
zw_begin

# The pointer rests where the first layout puts the middle of ImgCloud4 (647,461 133x87 on this
# screen), so that the place reported when the scene appears goes to that cloud and stores no
# start point.
xdotool mousemove 713 504
zw_start /s
zw_wait_window TForm1
sleep 1
zw_running || zw_fail "the show ended without input"

# The first movement that reaches the scene, over the bare sky: it only stores the start point.
zw_shot routing-sky
start=$(zw_bare_point "$ZW_SHOTS/routing-sky.png" '#000000')
[ -n "$start" ] || zw_fail "no bare sky found in routing-sky.png"
zw_log "first movement, over the sky at $start"
xdotool mousemove $start
sleep 1
zw_running || zw_fail "the first movement ended the show"

# Over a cloud, several times: the cloud takes the movement.
# A cloud wholly in view and clear of the fish: the show may need a moment to offer one.
for attempt in 1 2 3 4 5 6; do
    zw_shot routing-cloud
    cloud=$(zw_cloud_point "$ZW_SHOTS/routing-cloud.png")
    [ -n "$cloud" ] && break
    sleep 1
done
[ -n "$cloud" ] || zw_fail "no cloud found in routing-cloud.png"
set -- $cloud
zw_log "movement over a cloud at $1 $2"
xdotool mousemove "$1" "$2"
sleep 0.1
xdotool mousemove $(($1 + 6)) "$2"
sleep 0.1
xdotool mousemove $(($1 + 6)) $(($2 + 6))
zw_shot routing-on-cloud
sleep 1
zw_running || zw_fail "movement over a cloud ended the show"

# Over the bare sky, away from the start point: the show ends.
zw_shot routing-end
sky=$(zw_bare_point "$ZW_SHOTS/routing-end.png" '#000000' "$start")
[ -n "$sky" ] || zw_fail "no bare sky found in routing-end.png"
zw_log "movement over the sky at $sky"
xdotool mousemove $sky
zw_wait_exit 20
[ "$ZW_STATUS" = 0 ] || zw_fail "exit status $ZW_STATUS after movement over the sky"
echo "PASS"

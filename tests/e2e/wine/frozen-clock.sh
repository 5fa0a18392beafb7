# The Windows program on the suites' frozen wall clock (../frozen-clock.sh), for the tests that need
# the show at midnight: sourced after lib.sh. File times are left alone (NO_FAKE_STAT), or Wine would
# think the prefix outdated. Start the prefix's server and the session's own processes on the real
# clock first: started under faketime they would hold its pipe open, and faketime would wait for them.
. "$(dirname "${BASH_SOURCE[0]}")/../frozen-clock.sh"
ZW_AT_MIDNIGHT=(env NO_FAKE_STAT=1 "${AT_MIDNIGHT[@]:1}")
# The probe's `clock` line under it: the program's wall clock stands at the frozen date.
ZW_FROZEN_CLOCK_LINE="clock $FROZEN_DATE.000"

# skip REASON: the test cannot run here (status 77).
skip() {
    echo "SKIP: $*"
    exit 77
}

# zw_need_faketime: skips the test where faketime is not installed.
zw_need_faketime() { command -v faketime >/dev/null || skip "faketime is not installed (Debian's faketime)"; }

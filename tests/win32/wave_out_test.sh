#!/usr/bin/env bash
# Runs the waveform output's tests under Wine in a prefix and a HOME of their own:
#   wave_out_test.sh without-device TEST.exe SCRATCH   Wine with no sound driver
#   wave_out_test.sh recorded TEST.exe SCRATCH         Wine's ALSA driver, ALSA's default
#                                                      output written to SCRATCH/recording.raw
set -euo pipefail
setting=$1
test_exe=$2
scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run.sh

mkdir -p "$scratch/home"
export HOME=$scratch/home
export QV_WINEPREFIX=$scratch/prefix
rm -f "$HOME/.asoundrc" "$scratch/recording.raw"

case $setting in
without-device)
    driver=""
    filter="WaveOutWithoutDevice.*"
    ;;
recorded)
    driver=alsa
    filter="WaveOutRecorded.*"
    # ALSA's file plugin writes every byte the application hands the default output, in the
    # stream's own format and without a header, then passes it on to the null output.
    cat >"$HOME/.asoundrc" <<ASOUNDRC
pcm.!default {
    type file
    slave.pcm "null"
    file "$scratch/recording.raw"
    format "raw"
}
ASOUNDRC
    export QV_WAVE_RECORDING="Z:$scratch/recording.raw"
    ;;
*)
    echo "wave_out_test.sh: unknown setting: $setting" >&2
    exit 2
    ;;
esac

# An empty driver list leaves Wine without any sound output.
"$wine_run" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "$driver" /f >/dev/null
"$wine_run" "$test_exe" --gtest_filter="$filter"

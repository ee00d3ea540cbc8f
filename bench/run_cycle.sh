#!/usr/bin/env bash
# Whole-process timing of the run cycle on a scratch machine:
#   cycle:  the interpreter runs orbrun.bat (a program that does nothing,
#           then the shell again); the shell starts, draws its menu, reads
#           the Esc left in the keyboard buffer and ends.
#   batch:  the same orbrun.bat without the shell at its end.
#   shell:  the shell alone, started, drawn and left.
#   pty:    the pseudo-terminal every run is given, around a program that
#           does nothing: subtract it from the others.
# Usage: bench/run_cycle.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-20}
machine=$(mktemp -d /tmp/orb-cycle-XXXXXX)
trap 'rm -rf "$machine"' EXIT

mkdir -p "$machine/C/ORB" "$machine/C/WORK"
cp "$build/orb" "$machine/C/ORB/ORB.EXE"
printf '%-67s' 'C:\ORB' >>"$machine/C/ORB/ORB.EXE"
{
  printf '440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n"AMERICA"\r\n"24HOUR"\r\n"DFT"\r\n"C:\\ORB"\r\n"C:\\ORB"\r\n'
  printf '1,"Nothing","C:\\WORK","true","",""\r\n'
  for n in $(seq 2 34); do printf '%d,"","","","","#"\r\n' "$n"; done
} >"$machine/C/ORB/ORB.DAT"
batch='echo off\r\ncls\r\nC:\r\ncd C:\\WORK\r\ntrue\r\ncls\r\necho Loading Orbisel ...\r\nC:\r\ncd C:\\ORB\r\n'

# Esc in the keyboard buffer: head 30, tail 32, slot 0 = 27.
esc_buffer() { printf '\x1e\x00\x20\x00\x1b\x01' >"$machine/KEYBUF.BIN"; head -c 30 /dev/zero >>"$machine/KEYBUF.BIN"; }

time_runs() {  # label, then the command
  local label=$1; shift
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do esc_buffer; "$@" >/dev/null 2>&1 </dev/null; done
  end=$(date +%s%N)
  printf '%-6s %8.2f ms per run\n' "$label" "$(echo "($end - $start) / $runs / 1000000" | bc -l)"
}

cd "$machine/C/ORB"
time_runs pty script -qec true /dev/null
printf "$batch"'orb\r\nexit\r\n' >"$machine/C/AUTOEXEC.BAT"
time_runs cycle script -qec "$build/dosrun --machine $machine" /dev/null
printf "$batch"'exit\r\n' >"$machine/C/AUTOEXEC.BAT"
time_runs batch script -qec "$build/dosrun --machine $machine" /dev/null
time_runs shell script -qec "env DOSMACHINE=$machine ./ORB.EXE" /dev/null

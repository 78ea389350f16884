#!/usr/bin/env bash
# Whole-process start-up figures of the game executable, timed from outside:
#   - `lamplight --help`;
#   - a headless run of an empty scene, launch to exit after its first frame;
#   - a headless run of a 300-object scene (each a box with a mesh renderer and a box collider),
#     launch to exit after its first frame (exit includes tearing the scene down);
#   - launch to the end of the first frame of both headless runs, from the first_frame tool
#     (bench/app/first_frame.cpp), which reads the run's log through a named pipe;
#   - the peak memory (maximum resident set) of the empty headless run;
#   - with perf, the CPU time of both headless runs.
# Times are hyperfine's medians over many runs (a loaded machine makes the mean wander).
#
#   bench/app/startup.sh [path/to/lamplight]     (default: build/default/app/lamplight)
#
# The first_frame tool is looked for beside the benchmarks of the same build
# (build/default/bench/app/first_frame; FIRST_FRAME=path names another).
#
# Needs hyperfine (apt-get install hyperfine) and GNU time (/usr/bin/time).
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$here/build/default/app/lamplight}"
first_frame="${FIRST_FRAME:-$(dirname "$exe")/../bench/app/first_frame}"
runs="${RUNS:-300}"
[[ -x "$exe" ]] || { echo "no executable at $exe (build first)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: apt-get install hyperfine" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: apt-get install time" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The game's own resources, with two more scenes beside them.
res="$work/assets"
cp -rs "$here/assets" "$res"
printf '{"objects": []}\n' > "$res/scenes/bench_empty.json"
{
  printf '{"objects": ['
  for ((i = 0; i < 300; ++i)); do
    ((i)) && printf ','
    printf '{"name": "Box%d", "position": [%d, 0.5, %d], "components": [' $i $((i % 20)) $((i / 20))
    printf '{"type": "MeshRenderer", "fields": {"mesh": "box"}},'
    printf '{"type": "BoxCollider", "fields": {"size": [0.8, 1, 0.8]}}]}'
  done
  printf ']}\n'
} > "$res/scenes/bench_300.json"

run() { echo "$exe --headless --resources $res --settings $work/settings.json --frames 1 --scene $1"; }

# Each must succeed before it is timed.
for scene in bench_empty bench_300; do
  $(run $scene) > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "the $scene run failed" >&2; exit 1; }
done

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/times.json" \
  -n help "$exe --help" -n empty "$(run bench_empty)" -n objects300 "$(run bench_300)" > "$work/hyperfine.txt" 2>&1
python3 - "$work/times.json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(f'{r["command"]:>12}: median {r["median"] * 1000:.2f} ms (min {r["min"] * 1000:.2f}, '
          f'mean {r["mean"] * 1000:.2f} ± {r["stddev"] * 1000:.2f}, {len(r["times"])} runs)')
PY

if [[ -x "$first_frame" ]]; then
  for scene in bench_empty bench_300; do
    printf '%12s: ' "$scene"
    "$first_frame" "$runs" $(run $scene)
  done
else
  echo "  (no first_frame tool at $first_frame: build the benchmarks for launch to the first frame)"
fi

peaks=()
for ((i = 0; i < 9; ++i)); do
  /usr/bin/time -f '%M' -o "$work/rss.txt" $(run bench_empty) > /dev/null 2>&1
  peaks+=("$(cat "$work/rss.txt")")
done
printf '%s\n' "${peaks[@]}" | sort -n | awk '{a[NR] = $1} END {printf "  peak memory (empty headless run): median %.2f MiB over %d runs\n", a[int((NR + 1) / 2)] / 1024, NR}'

# CPU time of the process itself (launch to exit), which a loaded machine disturbs far less than
# the wall clock; only where perf is installed (apt-get install linux-perf).
if command -v perf >/dev/null; then
  for scene in bench_empty bench_300; do
    perf stat -r 100 -e task-clock -x, -o "$work/stat.txt" $(run $scene) > /dev/null 2>&1
    awk -F, -v s="$scene" '/task-clock/ {printf "  cpu time (%s, launch to exit): mean %.2f ms over 100 runs\n", s, $1}' "$work/stat.txt"
  done
fi

#!/usr/bin/env bash
# Builds the bench build and measures the game, every figure beside a baseline measured in
# the same run (the machines we measure on are shared and noisy):
#   1. the Google Benchmark program (scene loads, frame costs, walkthroughs; JSON out);
#   2. under Xvfb: start-up to the menu's first presented frame, seen from inside the process
#      (its own clock) and from outside (its line on the pipe), with a warm sprite cache and on
#      a first launch, and the exit after that frame, against the floor program, median of
#      ZESTORIA_BENCH_RUNS runs each;
#   3. peak resident memory at the menu and in the heaviest level, windowed and headless,
#      against the floor program's (getrusage of each child, through os.wait4);
#   4. in a window, the processor share of a settled still scene over 10 s (levels 13 and
#      48) against the floor's still window loop, and the frames a moving scene (the menu)
#      presents a second.
# Prints a table of figures, baselines, ratios and goals; writes bench/results/latest.json
# (raw numbers and the summary). See docs/performance.md.
#
#   bench/run.sh                         everything
#   bench/run.sh --benchmark_filter=X    extra arguments go to the benchmark program
# Environment: ZESTORIA_BENCH_BUILD (build dir, default build-bench), ZESTORIA_BENCH_RUNS
# (start-up runs each, default 15, at least 15), ZESTORIA_BENCH_REPETITIONS (repetitions of
# every benchmark, default 3; figures are their medians), ZESTORIA_BENCH_BEFORE (a zestoria
# binary of the tree before a change: its start-up and memory are measured in the same run,
# alternating with the others).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZESTORIA_BENCH_BUILD:-$root/build-bench}
runs=${ZESTORIA_BENCH_RUNS:-15}
reps=${ZESTORIA_BENCH_REPETITIONS:-3}
if [ "$runs" -lt 15 ]; then
  echo "run.sh: ZESTORIA_BENCH_RUNS must be at least 15" >&2
  exit 2
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZESTORIA_BENCH=ON >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target zestoria zestoria_bench zestoria_floor

mkdir -p "$root/bench/results"
bench_json="$build/benchmark.json"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/bench/zestoria_bench" \
  --benchmark_repetitions="$reps" \
  --benchmark_out="$bench_json" --benchmark_out_format=json "$@"

measure=$(cat <<'PY'
import json, os, platform, statistics, subprocess, sys, tempfile, time, shutil

build, root, bench_json, runs, reps = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
before = sys.argv[6] if len(sys.argv) > 6 and sys.argv[6] else None  # a zestoria of the tree before
game = os.path.join(build, "zestoria")
floor = os.path.join(build, "bench", "zestoria_floor")
WINDOW = "1280x720"
MIB = 1024.0

env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
headless_env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")

def run(cmd, environ):
    """Runs cmd; returns (wall seconds from before the fork to the exit, peak RSS KiB)."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, env=environ, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    if p.returncode != 0:
        sys.exit(f"run.sh: {' '.join(cmd)} failed with status {p.returncode}:\n{err}")
    return wall, usage.ru_maxrss

def game_run(args, environ=env, binary=game):
    data = tempfile.mkdtemp(prefix="zestoria-bench-")
    try:
        return run([binary, *args, "--seed", "1", "--data-dir", data], environ)
    finally:
        shutil.rmtree(data, ignore_errors=True)

def med(xs):
    return statistics.median(xs)

# ---- start-up: the floor and the game (and the tree before, when given) alternate, so that
# all see the same machine. Each prints the steady clock (CLOCK_MONOTONIC, as
# time.monotonic_ns here) at main and at its first presented frame; the line's arrival is the
# same moment seen from outside, and exit is counted from the frame to the reaped process.
def startup_run(cmd, environ):
    t0 = time.monotonic_ns()
    p = subprocess.Popen(cmd, env=environ, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = p.stdout.readline().decode(errors="replace")
    t_line = time.monotonic_ns()
    _, status, usage = os.wait4(p.pid, 0)
    t_exit = time.monotonic_ns()
    err = p.stderr.read().decode(errors="replace")
    p.stdout.close(); p.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0 or not line.startswith("first-frame "):
        sys.exit(f"run.sh: {' '.join(cmd)} failed (status {status}, first line {line!r}):\n{err}")
    f = dict(kv.split("=") for kv in line.split()[1:])
    main_ns, shown_ns = int(f["main"]), int(f["presented"])
    ms = lambda ns: ns / 1e6
    return {"to_main_ms": ms(main_ns - t0), "inside_ms": ms(shown_ns - t0), "outside_ms": ms(t_line - t0),
            "exit_ms": ms(t_exit - max(shown_ns, t_line)), "total_ms": ms(t_exit - t0), "rss_kib": usage.ru_maxrss}

startup_game_args = ["--window", WINDOW, "--scene", "SceneMenu", "--frames", "1", "--report-start"]
def game_start(binary, cache):
    data = tempfile.mkdtemp(prefix="zestoria-bench-")
    try:
        return startup_run([binary, *startup_game_args, "--seed", "1", "--data-dir", data, "--cache-dir", cache], env)
    finally:
        shutil.rmtree(data, ignore_errors=True)
warm_caches = {}
def start(who):
    if who == "floor":
        return startup_run([floor, WINDOW], env)
    binary, cached = programs[who]
    if not cached:  # a first launch: nothing rasterised yet
        cache = tempfile.mkdtemp(prefix="zestoria-cache-")
        try:
            return game_start(binary, cache)
        finally:
            shutil.rmtree(cache, ignore_errors=True)
    if who not in warm_caches:
        warm_caches[who] = tempfile.mkdtemp(prefix="zestoria-cache-")
        game_start(binary, warm_caches[who])  # fills it
    return game_start(binary, warm_caches[who])

programs = {"game_warm": (game, True), "game_first": (game, False)}
if before:
    programs.update({"before_warm": (before, True), "before_first": (before, False)})
order = ["floor", *programs]
for who in order: start(who)  # warm the page cache, not counted
startup = {who: [] for who in order}
for i in range(runs):
    turn = order[i % len(order):] + order[:i % len(order)]
    for who in turn:
        startup[who].append(start(who))
for c in warm_caches.values(): shutil.rmtree(c, ignore_errors=True)
startup_fig = lambda who, key: med([r[key] for r in startup[who]])

# ---- memory: the menu and the heaviest level (the level of highest peak headless)
MEM_FRAMES = "120"
def headless_mem(scene, binary=game):
    shot = tempfile.mktemp(prefix="zestoria-bench-", suffix=".png")
    try:
        return game_run(["--headless", "--scene", scene, "--frames", MEM_FRAMES, "--screenshot", shot],
                        headless_env, binary)[1]
    finally:
        if os.path.exists(shot): os.remove(shot)
def windowed_mem(scene, binary=game):
    return game_run(["--window", WINDOW, "--scene", scene, "--frames", MEM_FRAMES], env, binary)[1]

scenes = subprocess.run([game, "--list-scenes"], capture_output=True, text=True, check=True).stdout.split()
levels = [s for s in scenes if s.startswith("GS")]
level_scan = {s: headless_mem(s) for s in levels}
heaviest = max(level_scan, key=level_scan.get) if level_scan else "SceneMenu"
MEM_RUNS = 3
memory = {
    "frames": int(MEM_FRAMES),
    "level_scan_headless_kib": level_scan,
    "heaviest_level": heaviest,
    "floor_windowed_kib": [r["rss_kib"] for r in startup["floor"]],
    "floor_headless_kib": [run([floor, "--headless"], headless_env)[1] for _ in range(MEM_RUNS)],
    "menu_windowed_kib": [windowed_mem("SceneMenu") for _ in range(MEM_RUNS)],
    "menu_headless_kib": [headless_mem("SceneMenu") for _ in range(MEM_RUNS)],
    "level_windowed_kib": [windowed_mem(heaviest) for _ in range(MEM_RUNS)],
    "level_headless_kib": [headless_mem(heaviest) for _ in range(MEM_RUNS)],
}
if before:
    memory.update({
        "before_menu_windowed_kib": [windowed_mem("SceneMenu", before) for _ in range(MEM_RUNS)],
        "before_menu_headless_kib": [headless_mem("SceneMenu", before) for _ in range(MEM_RUNS)],
        "before_level_windowed_kib": [windowed_mem(heaviest, before) for _ in range(MEM_RUNS)],
        "before_level_headless_kib": [headless_mem(heaviest, before) for _ in range(MEM_RUNS)],
    })

# ---- drawing in a window: a settled still scene's share of one processor over IDLE_SECONDS,
# read from /proc/<pid>/stat after IDLE_SETTLE seconds, against the floor's still window
# loop; and how many frames a moving scene presents a second (its closing line, from its
# first frame to its exit).
IDLE_SETTLE, IDLE_SECONDS, IDLE_RUNS = 2.0, 10.0, 3
TICK = os.sysconf("SC_CLK_TCK")
def cpu_seconds(pid):
    f = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(f[11]) + int(f[12])) / TICK
def window_loop(cmd):
    t_start = time.monotonic_ns()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    time.sleep(IDLE_SETTLE)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(IDLE_SECONDS)
    c1, t1 = cpu_seconds(p.pid), time.monotonic()
    out, err = p.communicate()
    t_exit = time.monotonic_ns()
    if p.returncode != 0:
        sys.exit(f"run.sh: {' '.join(cmd)} failed with status {p.returncode}:\n{err.decode(errors='replace')}")
    r = {"cpu_share": (c1 - c0) / (t1 - t0)}
    for line in out.decode(errors="replace").splitlines():
        f = dict(kv.split("=") for kv in line.split()[1:] if "=" in kv)
        if line.startswith("first-frame "): r["first_frame_ns"] = int(f["presented"])
        if line.startswith("frames "): r.update(frames_run=int(f["run"]), presented=int(f["presented"]))
    if "presented" in r and "first_frame_ns" in r:
        r["presented_per_s"] = (r["presented"] - 1) / ((t_exit - r["first_frame_ns"]) / 1e9)
    r["seconds"] = (t_exit - t_start) / 1e9
    return r
LOOP_FRAMES = str(int((IDLE_SETTLE + IDLE_SECONDS + 1) * 60))
def scene_loop(binary, scene):
    data = tempfile.mkdtemp(prefix="zestoria-bench-")
    try:
        return window_loop([binary, "--window", WINDOW, "--scene", scene, "--frames", LOOP_FRAMES, "--report-start",
                            "--seed", "1", "--data-dir", data])
    finally:
        shutil.rmtree(data, ignore_errors=True)
loop_cases = {"floor": lambda: window_loop([floor, WINDOW, "--idle", str(IDLE_SETTLE + IDLE_SECONDS + 1)])}
for prefix, binary in (("", game), ("before_", before)):
    if not binary: continue
    for scene in ("GS13", "GS48", "SceneMenu"):
        loop_cases[prefix + scene] = (lambda b, sc: lambda: scene_loop(b, sc))(binary, scene)
loops = {k: [] for k in loop_cases}
for i in range(IDLE_RUNS):
    names = list(loop_cases)
    for k in names[i % len(names):] + names[:i % len(names)]:
        loops[k].append(loop_cases[k]())

# ---- the benchmark program's figures: median over repetitions, in ms
with open(bench_json) as f:
    bench = json.load(f)
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
SUFFIX = ("manual_time", "real_time", "iterations:", "repeats:", "min_time:")
per = {}
for b in bench["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"):
        continue
    name = "/".join(p for p in b["run_name"].split("/") if not p.startswith(SUFFIX))
    e = per.setdefault(name, {"ms": [], "counters": {}})
    e["ms"].append(b["real_time"] * UNIT_MS[b["time_unit"]])
    for k in ("frames", "sim_seconds", "levels", "objects", "reloads", "explored", "rasterised_per_frame", "uploads_per_frame"):
        if k in b: e["counters"][k] = b[k]
errors = sorted({b["run_name"] + ": " + b.get("error_message", "") for b in bench["benchmarks"] if b.get("error_occurred")})
fig = lambda name: med(per[name]["ms"]) if name in per else None

summary = {"goals": {}, "rows": []}
rows = summary["rows"]
def row(group, what, value, base, unit, goal=None, met=None, note=""):
    ratio = value / base if value is not None and base else None
    rows.append({"group": group, "what": what, "value": value, "baseline": base, "unit": unit,
                 "ratio": ratio, "goal": goal, "met": met, "note": note})

bench_scenes = []
for n in per:
    parts = n.split("/", 2)
    if parts[0] in ("load", "frame") and len(parts) == 3 and parts[2] != "empty" and parts[2] not in bench_scenes:
        bench_scenes.append(parts[2])
warm_ok, update_ok = None, None  # None: not measured in this run
for group, key, unit, scale in (("scene load, cold (load + first frame drawn)", "load/cold", "ms", 1),
                                ("scene load, warm (load + one frame)", "load/warm", "ms", 1),
                                ("frame: update + physics", "frame/update", "us", 1000),
                                ("frame: update + draw 1920x1080 (software)", "frame/drawn", "ms", 1)):
    base = fig(key + "/empty")
    for s in bench_scenes:
        v = fig(f"{key}/{s}")
        if v is None: continue
        goal = met = None
        if key == "load/warm":
            goal, met = "< 2 ms", v < 2.0
            warm_ok = met and warm_ok is not False
        if key == "frame/update":
            goal, met = "< 0.1 ms", v < 0.1
            update_ok = met and update_ok is not False
        row(group, s, v * scale, base * scale if base else None, unit, goal, met)
if "walkthroughs/all" in per:
    w = per["walkthroughs/all"]
    wall, base = fig("walkthroughs/all"), fig("walkthroughs/empty")
    sim = w["counters"].get("sim_seconds", 0)
    row("walkthroughs, headless at 1/60 s", f"wall time, {int(w['counters'].get('levels', 0))} levels, "
        f"{int(w['counters'].get('frames', 0))} frames", wall, base, "ms",
        note="baseline: as many frames of the empty scene")
    row("walkthroughs, headless at 1/60 s", "simulated s per wall s", sim / (wall / 1000),
        sim / (base / 1000) if base else None, "x")

for n in sorted(per):
    if n.startswith("solvers/") and not n.endswith("/home"):
        row("grid walkthrough searches (slowest input)", n.split("/", 1)[1] + ", %d positions" % per[n]["counters"].get("explored", 0),
            fig(n), fig(n + "/home"), "ms", note="baseline: the same search from the solved position")

fl_in, fl_out, fl_exit = (startup_fig("floor", k) for k in ("inside_ms", "outside_ms", "exit_ms"))
group = "start-up under Xvfb, %s, median of %d (floor: a bare SDL2 window)" % (WINDOW, runs)
startup_ok = {}
for who, label, limit in (("game_warm", "menu, warm sprite cache", 1.15), ("game_first", "menu, first launch", 1.35),
                          ("before_warm", "tree before: menu, warm cache", None),
                          ("before_first", "tree before: menu, first launch", None)):
    if who not in startup: continue
    inside, outside, ex = (startup_fig(who, k) for k in ("inside_ms", "outside_ms", "exit_ms"))
    goal = "<= %.2fx floor" % limit if limit else None
    met = inside <= limit * fl_in if limit else None
    row(group, label + ": first frame, inside", inside, fl_in, "ms", goal, met)
    row(group, label + ": first frame, outside", outside, fl_out, "ms", goal, outside <= limit * fl_out if limit else None)
    exit_met = ex <= fl_exit if limit else None
    row(group, label + ": exit after the frame", ex, fl_exit, "ms", "<= floor's exit" if limit else None, exit_met,
        note="%+.1f ms" % (ex - fl_exit))
    if limit:
        startup_ok[who] = met and exit_met
mem_ok = True
for what, key, base_key, limit in (("menu, windowed", "menu_windowed_kib", "floor_windowed_kib", 20),
                                   ("menu, headless", "menu_headless_kib", "floor_headless_kib", 15),
                                   (f"{heaviest} (heaviest level), windowed", "level_windowed_kib", "floor_windowed_kib", 20),
                                   (f"{heaviest} (heaviest level), headless", "level_headless_kib", "floor_headless_kib", 15)):
    for prefix, label in (("", ""), ("before_", "tree before: ")):
        if prefix + key not in memory: continue
        v, b = med(memory[prefix + key]) / MIB, med(memory[base_key]) / MIB
        met = v - b <= limit if not prefix else None
        if not prefix: mem_ok &= met
        row("peak resident memory", label + what, v, b, "MiB", None if prefix else "<= floor + %d MiB" % limit, met,
            note="%+.1f MiB" % (v - b))
group = "drawing in a window, %s, median of %d (floor: a bare SDL2 window loop drawing nothing)" % (WINDOW, IDLE_RUNS)
floor_share = med([r["cpu_share"] for r in loops["floor"]]) * 100
still_ok = True
for prefix, label in (("", ""), ("before_", "tree before: ")):
    for scene in ("GS13", "GS48"):
        if prefix + scene not in loops: continue
        v = med([r["cpu_share"] for r in loops[prefix + scene]]) * 100
        met = v <= 5 if not prefix else None
        if not prefix: still_ok &= met
        row(group, label + f"{scene} settled, share of one processor over {IDLE_SECONDS:.0f} s", v, floor_share, "%",
            None if prefix else "<= 5%", met)
    if prefix + "SceneMenu" in loops:
        rs = loops[prefix + "SceneMenu"]
        share = med([r["cpu_share"] for r in rs]) * 100
        row(group, label + "menu (moving), share of one processor", share, floor_share, "%")
        if all("presented_per_s" in r for r in rs):
            fps = med([r["presented_per_s"] for r in rs])
            moving_ok = fps <= 61 if not prefix else None
            row(group, label + "menu (moving), frames presented a second", fps, 60, "/s",
                None if prefix else "<= the display's 60", moving_ok)
            if not prefix: still_ok &= moving_ok
summary["goals"] = {"startup_warm_within_1.15x_floor_exit_within_floor": startup_ok.get("game_warm"),
                    "startup_first_within_1.35x_floor_exit_within_floor": startup_ok.get("game_first"),
                    "warm_load_under_2ms": warm_ok, "update_under_0.1ms": update_ok,
                    "memory_within_20MiB_windowed_15MiB_headless_of_floor": mem_ok,
                    "still_scene_within_5pct_moving_at_display_rate": still_ok}
summary["benchmark_errors"] = errors

def git(*a):
    r = subprocess.run(["git", "-C", root, *a], capture_output=True, text=True)
    return r.stdout.strip()
latest = {
    "when": time.strftime("%Y-%m-%dT%H:%M:%S%z"),
    "machine": {"host": platform.node(), "cpus": os.cpu_count(), "kernel": platform.release(),
                "load_average_at_end": os.getloadavg()},
    "git": {"commit": git("rev-parse", "--short", "HEAD"), "dirty": bool(git("status", "--porcelain"))},
    "settings": {"startup_runs": runs, "benchmark_repetitions": reps, "window": WINDOW,
                 "startup_command": "zestoria " + " ".join(startup_game_args) +
                                    " --seed 1 --data-dir <fresh tmp> --cache-dir <fresh tmp, or one filled before>",
                 "before": before,
                 "floor_command": "zestoria_floor " + WINDOW,
                 "audio": "SDL dummy driver", "xvfb_screen": "1920x1080x24"},
    "summary": summary,
    "startup": startup,
    "memory": memory,
    "window_loops": loops,
    "benchmark": bench,
}
out = os.path.join(root, "bench", "results", "latest.json")
with open(out, "w") as f:
    json.dump(latest, f, indent=1)

def num(x, unit):
    if x is None: return "-"
    if unit == "x": return "%.1fx" % x
    return ("%.4g" % x) if x < 1000 else "%.0f" % x
print()
print("  %-50s %12s %12s %8s  %s" % ("", "figure", "baseline", "ratio", "goal"))
last = None
for r in rows:
    if r["group"] != last:
        print(r["group"])
        last = r["group"]
    goal = "" if r["goal"] is None else ("%s %s" % ("met " if r["met"] else "MISS", r["goal"]))
    print("  %-50s %9s %-2s %9s %-2s %8s  %s %s" % (
        r["what"], num(r["value"], r["unit"]), "" if r["unit"] == "x" else r["unit"],
        num(r["baseline"], r["unit"]), "" if r["unit"] == "x" else r["unit"],
        "%.2f" % r["ratio"] if r["ratio"] else "-", goal, r["note"]))
print()
for k, v in summary["goals"].items():
    print("goal %-32s %s" % (k, "not measured" if v is None else "met" if v else "NOT MET"))
for e in errors:
    print("benchmark error:", e)
print("load average at the end:", " ".join("%.1f" % x for x in os.getloadavg()))
print("raw figures:", out)
PY
)

xvfb-run -a -s "-screen 0 1920x1080x24" python3 -c "$measure" "$build" "$root" "$bench_json" "$runs" "$reps" \
  "${ZESTORIA_BENCH_BEFORE:-}"

#!/usr/bin/env bash
# Checks that every #include "..." points down the layers (or stays in its own layer) and fails
# naming the file and line of each one that goes the wrong way.
#
#   platform/core <- platform/graphics <- platform/ui <- platform/backends
#   raster <- engine <- capture <- animation <- imagelists <- controls <- startup <- demos, tools
#
# The raster core uses platform/core and platform/graphics only; its control-related helpers,
# which need controls, live in raster/ui. A back end may use the raster core (the headless
# screen writes its screenshots as PNG). Engine and above use platform/ui; only demos, tools
# and the start-up know the back ends. A back end sees the window manager through
# platform/ui/toplevel_view.h, never through its internal header. tests/, bench/ and fuzz/ may
# include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 - "$@" <<'PY'
import os, re, sys

ROOT = "."
core = {"platform/core"}
graphics = core | {"platform/graphics"}
ui = graphics | {"platform/ui"}
raster = graphics | {"raster"}
backends = ui | raster | {"platform/backends"}
raster_ui = raster | ui | {"raster/ui"}
engine = raster_ui | {"engine"}
capture = engine | {"capture"}
animation = capture | {"animation"}
imagelists = animation | {"imagelists"}
controls = imagelists | {"controls"}
startup = controls | {"startup"}
programs = startup | {"platform/backends"}

# Layer of a file: the longest matching folder prefix, and what it may include.
LAYERS = [
    ("platform/core", core),
    ("platform/graphics", graphics),
    ("platform/ui", ui),
    ("platform/backends", backends),
    ("raster/ui", raster_ui),
    ("raster", raster),
    ("engine", engine),
    ("capture", capture),
    ("animation", animation),
    ("imagelists", imagelists),
    ("controls", controls),
    ("startup", startup),
    ("demos", programs | {"demos"}),
    ("tools", programs | {"tools"}),
]
# Headers private to a folder: who may include them besides their own folder's files.
PRIVATE = {"platform/ui/window_internal.h": {"platform/ui"}}
FREE = ("tests/", "bench/", "fuzz/", "build/", ".git/")

def layer_of(path):
    best = None
    for prefix, allowed in LAYERS:
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, allowed)
    return best

def target_layer(inc):
    found = layer_of(inc)
    return found[0] if found else None

include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
bad = 0
checked = 0
for dirpath, dirnames, filenames in os.walk(ROOT):
    rel_dir = os.path.relpath(dirpath, ROOT)
    if rel_dir == ".":
        rel_dir = ""
    if (rel_dir + "/").startswith(FREE):
        dirnames[:] = []
        continue
    for name in sorted(filenames):
        if not name.endswith((".h", ".cpp", ".hpp", ".cc")):
            continue
        path = os.path.join(rel_dir, name) if rel_dir else name
        own = layer_of(path)
        if own is None:
            continue
        prefix, allowed = own
        checked += 1
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = include_re.match(line)
                if not m:
                    continue
                inc = m.group(1)
                target = target_layer(inc)
                if target is None:
                    continue  # a header of a folder outside the layers, or a relative name
                if inc in PRIVATE and prefix not in PRIVATE[inc]:
                    print(f"{path}:{number}: includes {inc}, private to {', '.join(sorted(PRIVATE[inc]))}")
                    bad += 1
                elif target not in allowed:
                    print(f"{path}:{number}: {prefix} must not include {inc} ({target} is not below it)")
                    bad += 1
if bad:
    print(f"check_layers: {bad} include(s) go the wrong way")
    sys.exit(1)
print(f"check_layers: {checked} files, every include points down")
PY

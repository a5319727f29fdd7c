#!/usr/bin/python3
"""Times our render pass against Mapnik on the same polygons, in one run.

The render benchmark (zw_bench_render) draws three maps at 1600 x 1000: the
default counties, 33,000 polygons of 60 vertices and 499,999 small squares.
Run with ZW_RENDER_EXPORT it also writes each map's polygons (WKT) and its
visible map; ogr2ogr turns those into shapefiles, and Mapnik draws the same
view from them with the same style (the fill colour, the layer's outline
colour and width). Both sides are printed together, as the median of the runs;
with --keep the folder keeps both pictures of each map (<map>-ours.png and
<map>-mapnik.png) beside the exported data.

Needs, for the comparison only (not for building the program):
    apt-get install -y python3-mapnik gdal-bin
and a Release build with the default cartography:
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j4

Usage: bench/compare_with_mapnik.py [build-release] [--runs N]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CASES = [
    ("counties", "BM_RenderDefaultCounties", "default counties"),
    ("synthetic-33000x60", "BM_RenderSynthetic/33000/59", "33,000 polygons x 60 vertices"),
    ("synthetic-499999x5", "BM_RenderSynthetic/499999/4", "499,999 small squares"),
]


def run_ours(build, folder, runs):
    """Runs the render benchmarks once, exporting the maps; median ms per case."""
    binary = os.path.join(build, "bench", "zw_bench_render")
    if not os.path.exists(binary):
        sys.exit(f"{binary} is missing: build the Release tree first")
    env = dict(os.environ, ZW_RENDER_EXPORT=folder)
    out = os.path.join(folder, "ours.json")
    command = [binary, f"--benchmark_repetitions={runs}", "--benchmark_out=" + out,
               "--benchmark_out_format=json"]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a"] + command
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        report = json.load(f)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    times = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["real_time"] * scale[b.get("time_unit", "ms")]
    return times


def make_shapefile(folder, name):
    csv = os.path.join(folder, name + ".csv")
    shp = os.path.join(folder, name + ".shp")
    subprocess.run(["ogr2ogr", "-f", "ESRI Shapefile", "-a_srs", "EPSG:4326", "-nlt", "MULTIPOLYGON",
                    "-oo", "GEOM_POSSIBLE_NAMES=wkt", "-oo", "KEEP_GEOM_COLUMNS=NO", shp, csv],
                   check=True)
    return shp


def run_mapnik(folder, name, runs):
    import mapnik

    with open(os.path.join(folder, name + ".view")) as f:
        w, h, left, bottom, right, top, r, g, b, lr, lg, lb, lw = f.read().split()
    shp = make_shapefile(folder, name)
    m = mapnik.Map(int(w), int(h), "+proj=longlat +datum=WGS84 +no_defs")
    m.background = mapnik.Color("white")
    style = mapnik.Style()
    rule = mapnik.Rule()
    fill = mapnik.PolygonSymbolizer()
    fill.fill = mapnik.Color(int(r), int(g), int(b))
    rule.symbols.append(fill)
    outline = mapnik.LineSymbolizer()
    outline.stroke = mapnik.Color(int(lr), int(lg), int(lb))
    outline.stroke_width = float(lw)
    rule.symbols.append(outline)
    style.rules.append(rule)
    m.append_style("units", style)
    layer = mapnik.Layer("units", m.srs)
    layer.datasource = mapnik.Shapefile(file=shp)
    layer.styles.append("units")
    m.layers.append(layer)
    m.zoom_to_box(mapnik.Box2d(float(left), float(bottom), float(right), float(top)))
    image = mapnik.Image(m.width, m.height)
    mapnik.render(m, image)  # warms the file cache as our first iteration does
    times = []
    for _ in range(runs):
        image = mapnik.Image(m.width, m.height)
        start = time.perf_counter()
        mapnik.render(m, image)
        times.append((time.perf_counter() - start) * 1000.0)
    image.save(os.path.join(folder, name + "-mapnik.png"), "png")
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build-release")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--keep", help="folder for the exported maps and Mapnik's pictures")
    args = parser.parse_args()
    if not shutil.which("ogr2ogr"):
        sys.exit("ogr2ogr is missing: apt-get install -y gdal-bin")
    try:
        import mapnik  # noqa: F401
    except ImportError:
        sys.exit("Mapnik's Python binding is missing: apt-get install -y python3-mapnik")

    folder = args.keep or tempfile.mkdtemp(prefix="zw-mapnik-")
    os.makedirs(folder, exist_ok=True)
    ours = run_ours(os.path.abspath(args.build), folder, args.runs)
    print(f"{'map (1600 x 1000)':34} {'ours ms':>10} {'Mapnik ms':>10} {'Mapnik/ours':>12}")
    for name, benchmark, title in CASES:
        if not os.path.exists(os.path.join(folder, name + ".view")):
            print(f"{title:34} {'skipped':>10}")
            continue
        theirs = run_mapnik(folder, name, args.runs)
        mine = ours.get(benchmark, float("nan"))
        print(f"{title:34} {mine:10.1f} {theirs:10.1f} {theirs / mine:12.2f}")
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

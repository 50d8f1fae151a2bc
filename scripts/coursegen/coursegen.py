#!/usr/bin/env python3
"""Turns the course descriptions next to this file into the game's scene
files. The scenes are checked in and stay what the game loads; run this after
changing a description, and `--check` in CI to catch scenes edited by hand or
descriptions changed without regenerating."""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from driving import DrivingCourse  # noqa: E402
from geometry import CourseError  # noqa: E402
from parking import build_parking  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent


def render(scene):
    # The canonical layout comes from `zolmandrive fmt`; this is only its input.
    return json.dumps(scene, indent=1, ensure_ascii=False) + "\n"


def canonical(texts, fmt_binary):
    """The texts as `zolmandrive fmt` lays them out, so generated scenes and
    hand-edited files share one layout."""
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for i, text in enumerate(texts):
            p = pathlib.Path(tmp) / f"{i}.json"
            p.write_text(text, encoding="utf-8")
            paths.append(p)
        r = subprocess.run([str(fmt_binary), "fmt", *map(str, paths)], capture_output=True, text=True)
        if r.returncode != 0:
            raise CourseError(f"{fmt_binary} fmt failed: {r.stderr.strip() or r.stdout.strip()}")
        return [p.read_text(encoding="utf-8") for p in paths]


def load(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as e:
        raise CourseError(f"{path}: {e}") from e


def scenes(courses_dir):
    """Every generated scene as (scene name, text)."""
    out = []
    frame = load(HERE / "frame-driving.json")
    for path in sorted(courses_dir.glob("level*.json")):
        desc = load(path)
        try:
            out.append((desc["scene"], render(DrivingCourse(desc, frame).build())))
        except (CourseError, KeyError) as e:
            raise CourseError(f"{path.name}: {e}") from e
    parking = courses_dir / "parking.json"
    try:
        out.append(("park-levels", render(build_parking(load(HERE / "frame-parking.json"),
                                                        load(parking)["levels"]))))
    except (CourseError, KeyError) as e:
        raise CourseError(f"{parking.name}: {e}") from e
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--courses", type=pathlib.Path, default=HERE / "courses")
    ap.add_argument("--scenes", type=pathlib.Path, default=HERE.parent.parent / "game" / "scenes")
    ap.add_argument("--zolmandrive", type=pathlib.Path,
                    default=HERE.parent.parent / "build" / "release" / "zolmandrive",
                    help="the game binary whose `fmt` gives the files their layout")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 naming every scene that differs from its description")
    args = ap.parse_args(argv)
    try:
        generated = scenes(args.courses)
        texts = canonical([text for _, text in generated], args.zolmandrive)
        generated = [(name, text) for (name, _), text in zip(generated, texts)]
    except CourseError as e:
        print(f"coursegen: {e}", file=sys.stderr)
        return 2
    stale = []
    for name, text in generated:
        target = args.scenes / f"{name}.json"
        current = target.read_text(encoding="utf-8") if target.exists() else None
        if current == text:
            continue
        if args.check:
            stale.append(name)
        else:
            target.write_text(text, encoding="utf-8")
            print(f"wrote {target}")
    if stale:
        for name in stale:
            print(f"coursegen: game/scenes/{name}.json differs from its course description; "
                  f"run scripts/coursegen/coursegen.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

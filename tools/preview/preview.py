#!/usr/bin/env python3
"""Pictures of templates and map geometry, taken by the game itself, for looking at what you made.

Builds a throwaway resource folder (the repository's assets with one extra scene, "pratinjau"),
puts the named templates into that scene, and runs the game headless once per view, writing one
PNG per view and time:

  tools/preview/preview.py troktrok --view depan:0,1.4,3:0,1.2,0 --view samping:3,1.4,0:0,1.2,0
  tools/preview/preview.py troktrok --play troktrok:lari --times 0.2,0.35,0.5
  tools/preview/preview.py peta_rumah --light dark --flashlight --view lorong:5,1.6,-6:12,1.4,-6

A view is NAME:CAMERA:TARGET (points as x,y,z). --light studio (the default) is a plain bright
room to judge shapes; dark is the game's night; --flashlight adds the player's torch at the
camera. Templates are written into the scene as objects (each at the origin unless given as
NAME@x,y,z or NAME@x,y,z@yaw), placed by name as a scene file places them; --drop Plafon hides
the ceilings, for a look from above.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
GAME = os.path.join(ROOT, "build", "default", "app", "lamplight")


def point(text):
    values = [float(v) for v in text.split(",")]
    if len(values) != 3:
        raise argparse.ArgumentTypeError("a point is x,y,z, not " + text)
    return values


def view(text):
    parts = text.split(":")
    if len(parts) != 3:
        raise argparse.ArgumentTypeError("a view is NAME:x,y,z:x,y,z, not " + text)
    return parts[0], point(parts[1]), point(parts[2])


def look_rotation(eye, target):
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


def hidden(obj, prefixes, path=""):
    """Overrides that hide the objects below `obj` whose names begin with one of `prefixes`."""
    out = []
    for child in obj.get("children", []):
        if "name" not in child:
            continue
        where = path + "/" + child["name"] if path else child["name"]
        if any(child["name"].startswith(p) for p in prefixes):
            out.append({"object": where, "active": False})
        else:
            out.extend(hidden(child, prefixes, where))
    return out


def placed(spec, drop):
    parts = spec.split("@")
    name = parts[0]
    placement = {"template": name}
    if len(parts) > 1:
        placement["position"] = point(parts[1])
    if len(parts) > 2:
        placement["rotation"] = [0, float(parts[2]), 0]
    if drop:
        with open(os.path.join(ASSETS, "templates", name + ".json"), encoding="utf-8") as f:
            overrides = hidden(json.load(f), drop)
        if overrides:
            placement["overrides"] = overrides
    return placement


def scene(args, eye, target):
    objects = []
    if args.light == "studio":
        env = {"ambient": "#B8B4AC", "ambientIntensity": 0.9, "background": "#404448"}
        objects.append({"name": "Matahari", "rotation": [50, 30, 0],
                        "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E8", "intensity": 1.1}}]})
        objects.append({"name": "Lantai", "position": [0, -0.001, 0],
                        "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane", "material": {"color": "#6A6660"}}}]})
    else:
        env = {"ambient": "#0C1020", "ambientIntensity": 0.9, "background": "#020306", "fog": True,
               "fogColor": "#030408", "fogStart": 2.5, "fogEnd": 14}
        objects.append({"name": "Bulan", "rotation": [35, 60, 0],
                        "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#6F86C8", "intensity": 0.1}}]})
    objects.insert(0, {"name": "Suasana", "components": [{"type": "Environment", "fields": env}]})
    camera = {"name": "Kamera", "position": eye, "rotation": look_rotation(eye, target),
              "components": [{"type": "Camera", "fields": {"fieldOfView": args.fov, "nearClip": 0.05, "farClip": 80}}]}
    if args.flashlight:
        camera["components"].append({"type": "Light", "fields": {"type": "Spot", "color": "#FFF4DC", "intensity": 2.6,
                                                                  "range": 12, "spotAngle": 42, "spotSoftness": 0.45}})
    objects.append(camera)
    objects.extend(placed(t, args.drop) for t in args.templates)
    return {"objects": objects}


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("templates", nargs="+", help="templates to show: NAME, NAME@x,y,z or NAME@x,y,z@yaw")
    p.add_argument("--view", type=view, action="append", help="NAME:x,y,z:x,y,z (camera, target)")
    p.add_argument("--light", choices=["studio", "dark"], default="studio")
    p.add_argument("--flashlight", action="store_true")
    p.add_argument("--drop", action="append", default=[], help="hide objects whose names begin so (Plafon)")
    p.add_argument("--play", action="append", default=[], help="OBJECT:STATE, an Animator state played at the start")
    p.add_argument("--times", default="0.3", help="seconds at which pictures are taken, comma-separated")
    p.add_argument("--size", default="960x540")
    p.add_argument("--fov", type=float, default=55)
    p.add_argument("--out", default="/tmp/preview")
    args = p.parse_args()
    views = args.view or [("depan", [0, 1.2, 3], [0, 0.8, 0])]
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="preview-")
    try:
        res = os.path.join(work, "res")
        os.makedirs(os.path.join(res, "scenes"))
        for entry in os.listdir(ASSETS):
            if entry not in ("scenes", "navmesh"):
                os.symlink(os.path.join(ASSETS, entry), os.path.join(res, entry))
        times = [float(t) for t in args.times.split(",")]
        for name, eye, target in views:
            with open(os.path.join(res, "scenes", "pratinjau.json"), "w", encoding="utf-8") as f:
                json.dump(scene(args, eye, target), f, indent=1)
            lines = []
            for spec in args.play:
                obj, state = spec.split(":")
                lines.append(f"at 0.02 message {obj} Play {state}")
            shots = []
            for t in times:
                png = os.path.join(args.out, f"{name}.png" if len(times) == 1 else f"{name}_{t:g}.png")
                lines.append(f"at {t} screenshot {png}")
                shots.append(png)
            lines.append(f"at {max(times) + 0.05} quit")
            script = os.path.join(work, "run.script")
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            run = subprocess.run([GAME, "--headless", "--resources", res, "--scene", "pratinjau", "--script", script,
                                  "--size", args.size, "--settings", os.path.join(work, "settings.json")],
                                 env=env, capture_output=True, text=True)
            problems = [l for l in (run.stdout + run.stderr).splitlines() if "error" in l or "warning" in l]
            for line in problems:
                print(line, file=sys.stderr)
            if run.returncode != 0:
                print(f"{name}: the game exited with {run.returncode}", file=sys.stderr)
                sys.exit(1)
            for png in shots:
                print(png)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()

"""Fills the ten parking levels of the parking scene from their descriptions.

Every level keeps its own menus and screens from the frame; what is built
here is the lot around the bay: parked cars, walls, cones, the bay itself,
the dock edge and the line a computer driver takes into the bay."""
import copy
import math

from geometry import CourseError, num, vec

CAR_Y = 0.65
SPAWN = (0.0, -6.0)
# The car must reach this far into the bay before it counts as parked: the
# finish volume is the inner end of the bay, so touching the entrance does not.
BAY_FINISH_DEPTH = 1.2
LOT_HALF_WIDTH = 12.0  # beyond this the dock edge begins
MIN_CONE_CLEARANCE = 1.9  # half a car, half a cone and room to steer


def _rotated(yaw_deg, dx, dz):
    y = math.radians(yaw_deg)
    return dx * math.cos(y) + dz * math.sin(y), -dx * math.sin(y) + dz * math.cos(y)


def _yawed(o, yaw):
    if num(yaw):
        o["rotation"] = [0, num(yaw), 0]
    return o


class ParkingLevel:
    def __init__(self, n, desc):
        self.n = n
        self.d = desc
        bay = desc["bay"]
        if bay["width"] < 2.4:
            raise CourseError(f"parking {n}: a bay narrower than 2.4 m cannot take a car 2 m wide")
        self.p = f"p{n}"

    def _parked(self, k, x, z, yaw):
        oid = f"{self.p}-parked-{k}"
        o = {"id": oid, "name": oid, "tag": "enemy", "position": vec(x, CAR_Y, z)}
        _yawed(o, yaw)
        o["collider"] = {"shape": "box", "size": [2, 1.2, 4.4]}
        o["body"] = {"kinematic": True, "mass": 1000}
        o["children"] = [{"id": f"{oid}-body", "name": f"{oid}-body", "position": [0, 0, 0],
                          "scale": [2, 1.2, 4.4], "renderer": {"mesh": "box", "materials": ["parked-paint"]}}]
        return o

    def course(self):
        d, p = self.d, self.p
        bay = d["bay"]
        bx, bz, byaw = bay["x"], bay["z"], bay.get("yaw", 0)
        bw, bd = bay["width"], bay.get("depth", 5.5)
        kids = []
        k = 0
        for side in (-1, 1):
            if bay.get("neighbours", "cars") == "cars":
                k += 1
                dx, dz = _rotated(byaw, side * (bw / 2 + 1.0 + bay.get("spacing", 0.0)), 0)
                kids.append(self._parked(k, bx + dx, bz + dz, byaw))
        for extra in d.get("parked", []):
            k += 1
            kids.append(self._parked(k, extra[0], extra[1], extra[2] if len(extra) > 2 else 0))
        walls = list(d.get("walls", []))
        if bay.get("neighbours") == "walls":
            for side in (-1, 1):
                dx, dz = _rotated(byaw, side * (bw / 2 + 0.2), 0)
                walls.append([bx + dx, bz + dz, byaw, bd])
        if bay.get("back_wall", False):
            dx, dz = _rotated(byaw, 0, bd / 2 + 0.2)
            walls.append([bx + dx, bz + dz, byaw + 90, bw + 0.8])
        for i, w in enumerate(walls):
            x, z, yaw, length = w
            o = {"id": f"{p}-wall-{i + 1}", "name": f"{p}-wall-{i + 1}", "position": vec(x, 0.5, z)}
            _yawed(o, yaw)
            o["scale"] = vec(0.4, 1, length)
            o["renderer"] = {"mesh": "box", "materials": ["kerb"]}
            o["collider"] = {"shape": "box", "size": [1, 1, 1]}
            kids.append(o)
        cones = list(d.get("cones", [])) + self.cone_channel()
        self._check_cones_clear(cones)
        for i, c in enumerate(cones):
            kids.append({"id": f"{p}-cone-{i + 1}", "name": f"{p}-cone-{i + 1}", "tag": "enemy",
                         "position": vec(c[0], 0.4, c[1]), "scale": [0.5, 0.8, 0.5],
                         "renderer": {"mesh": "box", "materials": ["cone"]},
                         "collider": {"shape": "box", "size": [1, 1, 1]}})
        # The finish volume sits at the bay's inner end ("back" is +z of the bay).
        fx, fz = _rotated(byaw, 0, bd / 2 - BAY_FINISH_DEPTH / 2 - 0.2)
        bay_obj = {"id": f"{p}-bay", "name": f"{p}-bay", "position": vec(bx + fx, 1, bz + fz)}
        _yawed(bay_obj, byaw)
        bay_obj["collider"] = {"shape": "box", "size": vec(bw - 0.8, 2, BAY_FINISH_DEPTH), "trigger": True}
        bay_obj["components"] = [{"type": "finishingparking", "fields": {
            "NexLevelName": f"levelparking{min(self.n + 1, 10)}", "finish": {"ref": f"{p}-finish-screen"},
            "ManagerScre": {"ref": f"{p}-host", "component": "GameController"},
            "scoreValue": int(d["reward"])}}]
        bay_obj["children"] = [{"id": f"{p}-bay-lines", "name": f"{p}-bay-lines",
                                "position": vec(0, -0.98, -(bd / 2 - BAY_FINISH_DEPTH / 2 - 0.2)),
                                "scale": vec(bw, 0.02, bd),
                                "renderer": {"mesh": "box", "materials": ["bay-paint"]}}]
        kids.append(bay_obj)
        side = 1 if d.get("dock", "right") == "right" else -1
        kids.append({"id": f"{p}-dock-edge", "name": f"{p}-dock-edge",
                     "position": vec(side * (LOT_HALF_WIDTH + 4), 0, 20),
                     "collider": {"shape": "box", "size": [8, 4, 90], "trigger": True},
                     "components": [{"type": "dead", "fields": {
                         "a": {"ref": f"{p}-asli"}, "b": {"ref": f"{p}-crash-screen"},
                         "c": {"ref": f"{p}-crash-notice"}, "camera": {"ref": f"{p}-crash-camera"}}}]})
        return kids

    def _check_cones_clear(self, cones):
        """A cone on the way in would make the level a matter of luck, not of driving."""
        pts = [(w[0], w[1]) for w in self.d["line"]]
        for c in cones:
            for a, b in zip(pts, pts[1:]):
                ax, az, bx, bz = a[0], a[1], b[0], b[1]
                L2 = (bx - ax) ** 2 + (bz - az) ** 2
                t = 0 if L2 == 0 else max(0.0, min(1.0, ((c[0] - ax) * (bx - ax) + (c[1] - az) * (bz - az)) / L2))
                d = math.hypot(c[0] - (ax + t * (bx - ax)), c[1] - (az + t * (bz - az)))
                if d < MIN_CONE_CLEARANCE:
                    raise CourseError(f"parking {self.n}: the cone at {c} stands {d:.1f} m from the driving line "
                                      f"(needs {MIN_CONE_CLEARANCE})")

    def cone_channel(self):
        """Cones lining the way to the bay, alternately left and right of the
        computer driver's line, so the way in is a lane and not open ground."""
        ch = self.d.get("cone_channel")
        if not ch:
            return []
        pts = [(w[0], w[1]) for w in self.d["line"] if (w[3] if len(w) > 3 else "forward") == "forward"]
        if len(pts) < 2:  # a bay reached only backwards: line the reversing path
            pts = [(w[0], w[1]) for w in self.d["line"]]
        if len(pts) < 2:
            raise CourseError(f"parking {self.n}: a cone channel needs a line of two waypoints")
        lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:])]
        total = sum(lengths)
        start, end = ch.get("from", 3.0), total - ch.get("stop_short", 6.0)
        count, offset = int(ch["count"]), float(ch.get("offset", 3.0))
        cones = []
        for k in range(count):
            at = start + (end - start) * (k + 0.5) / count
            for (a, b), seg in zip(zip(pts, pts[1:]), lengths):
                if at <= seg or (a, b) == (pts[-2], pts[-1]):
                    t = min(1.0, at / seg)
                    x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                    nx, nz = (b[1] - a[1]) / seg, -(b[0] - a[0]) / seg
                    side = 1 if k % 2 == 0 else -1
                    cones.append([x + nx * offset * side, z + nz * offset * side])
                    break
                at -= seg
        return cones

    def driving_line(self):
        pts = []
        for wp in self.d["line"]:
            x, z, speed = wp[0], wp[1], wp[2]
            direction = wp[3] if len(wp) > 3 else "forward"
            if direction not in ("forward", "reverse"):
                raise CourseError(f"parking {self.n}: direction {direction!r} is neither forward nor reverse")
            pts.append({"position": vec(x, CAR_Y, z), "speed": num(speed, 2), "direction": direction})
        return {"id": f"{self.p}-driving-line", "name": f"{self.p}-driving-line",
                "components": [{"type": "DrivingLine", "fields": {"waypoints": pts, "width": 3}}]}

    def fill(self, level_obj):
        bay = self.d["bay"]
        mx, mz = (SPAWN[0] + bay["x"]) / 2, (SPAWN[1] + bay["z"]) / 2
        out = []
        for c in level_obj["children"]:
            c = copy.deepcopy(c)
            if c["id"] == f"{self.p}-course":
                c["children"] = self.course()
            elif c["id"] == f"{self.p}-camera":
                c["position"] = vec(mx, 24, mz - 14)
            elif c["id"] == f"{self.p}-timer":
                c["text"] = str(int(self.d["time_limit"]))
                c["components"][0]["fields"]["timeLeft"] = int(self.d["time_limit"])
            elif c["id"] == f"{self.p}-finish-screen":
                for g in c["children"]:
                    if g["id"] == f"{self.p}-finish-screen-reward":
                        g["text"] = f"+{int(self.d['reward'])} coins"
            out.append(c)
            if c["id"] == f"{self.p}-course":
                out.append(self.driving_line())
        level_obj = dict(level_obj)
        level_obj["children"] = out
        return level_obj


def build_parking(frame, levels):
    if len(levels) != 10:
        raise CourseError(f"the parking scene holds ten levels, the description gives {len(levels)}")
    scene = copy.deepcopy(frame)
    objs = []
    for o in scene["objects"]:
        if o["id"].startswith("parking-level-"):
            n = int(o["id"].rsplit("-", 1)[1])
            o = ParkingLevel(n, levels[n - 1]).fill(o)
        objs.append(o)
    scene["objects"] = objs
    return scene

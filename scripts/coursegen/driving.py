"""Builds a driving level scene from a course description and the shared
frame (menus, screens, timers) that every driving level carries."""
import copy
import math

from geometry import CentreLine, CourseError, num, vec

CAR_Y = 0.65
WALL_THICKNESS = 0.4
WALL_HEIGHT = 1.0
# Speeds the driving line asks for: lateral grip a free car holds in a bend,
# braking it manages before one, and the top speed on straights.
LATERAL_GRIP = 5.0
BRAKING = 4.0
LINE_TOP_SPEED = 18.0
LINE_STEP = 6.0
START_ZONE_AT = 14.0
START_AREA = 40.0  # traffic lanes keep out of the first metres of the course


def _box(oid, pos, yaw, scale, material, collider=True, tag=None, name=None):
    o = {"id": oid, "name": name or oid}
    if tag:
        o["tag"] = tag
    o["position"] = pos
    if yaw:
        o["rotation"] = [0, num(yaw), 0]
    o["scale"] = scale
    o["renderer"] = {"mesh": "box", "materials": [material]}
    if collider:
        o["collider"] = {"shape": "box", "size": [1, 1, 1]}
    return o


def _trigger(oid, line, s, width, depth, components, active=True, height=6.0, lateral=0.0):
    p = line.pose_at(s)
    x, z = p.offset(lateral)
    o = {"id": oid, "name": oid}
    if not active:
        o["active"] = False
    o["position"] = vec(x, 2, z)
    if p.yaw_degrees():
        o["rotation"] = [0, num(p.yaw_degrees()), 0]
    o["collider"] = {"shape": "box", "size": vec(width, height, depth), "trigger": True}
    o["components"] = components
    return o


class DrivingCourse:
    def __init__(self, desc, frame):
        self.d = desc
        self.frame = frame
        self.scene = desc["scene"]
        self.width = float(desc.get("width", 10))
        self.line = CentreLine(desc["path"])
        self.line.check_clearance(self.width + 2 * WALL_THICKNESS + 3.0)
        cps = desc["checkpoints"]
        if sorted(cps) != cps or not cps:
            raise CourseError("checkpoints must be listed in driving order")
        if cps[0] <= START_ZONE_AT + 4:
            raise CourseError("the first checkpoint must lie beyond the start zone")
        if desc["finish"] <= cps[-1]:
            raise CourseError("the finish must come after the last checkpoint")
        if desc["finish"] > self.line.length:
            raise CourseError(f"the finish lies beyond the end of the course ({self.line.length:.0f} m)")
        river = desc.get("river")
        if river:
            for seg in self.line.segments:
                overlaps = seg.start_s < river["to"] and seg.start_s + seg.length > river["from"]
                inside = (seg.angle > 0) == (river["side"] == "right")
                # On the inside of a bend the water would swallow a car that only cut the corner.
                if overlaps and seg.angle != 0 and inside:
                    raise CourseError(f"the river at {river['from']}-{river['to']} m lies on the inside of a bend")
        if river:
            self._check_river_clear(river)
        for t in desc.get("traffic", []):
            lo, hi = min(t["from"], t["to"]), max(t["from"], t["to"])
            if lo < START_AREA:
                raise CourseError(f"traffic lane {t} crosses the start area (first {START_AREA:.0f} m)")
            # Any collider leaving the slow-time zone puts time back to normal,
            # so traffic driving through it would cut the player's slow motion short.
            if "slow_time" in desc and lo - 10 < desc["slow_time"] < hi + 10:
                raise CourseError(f"traffic lane {t} runs through the slow-time zone at {desc['slow_time']} m")

    # -- scenery -----------------------------------------------------------
    def wall_gaps(self, side):
        gaps = []
        river = self.d.get("river")
        if river and river["side"] == side:
            gaps.append((river["from"], river["to"]))
        return gaps

    def scenery(self):
        objs = []
        x0, x1, z0, z1 = self.line.bounds()
        margin = 60
        # The ground's top lies where the road's surface is, 4 cm up.
        objs.append(_box("floor", vec(num((x0 + x1) / 2), -0.06, num((z0 + z1) / 2)), 0,
                         vec(x1 - x0 + 2 * margin, 0.2, z1 - z0 + 2 * margin), "grass"))
        half = self.width / 2
        wall_off = half + WALL_THICKNESS / 2
        for i, (s0, s1, seg) in enumerate(self.line.pieces()):
            a, b = self.line.pose_at(s0), self.line.pose_at(s1)
            cx, cz = (a.x + b.x) / 2, (a.z + b.z) / 2
            chord = math.hypot(b.x - a.x, b.z - a.z)
            yaw = math.degrees(math.atan2(b.x - a.x, b.z - a.z))
            road = _box("road" if i == 0 else f"road-{i + 1}", vec(cx, 0.045, cz), yaw,
                        vec(self.width, 0.01, chord + 0.6), "asphalt", collider=False)
            road["children"] = [{"id": "road-line" if i == 0 else f"road-{i + 1}-line",
                                 "name": "road-line", "position": [0, 0.6, 0],
                                 "scale": [0.02, 0.2, 1],
                                 "renderer": {"mesh": "box", "materials": ["road-line"]}}]
            objs.append(road)
            for side, sign in (("left", -1), ("right", 1)):
                for ws0, ws1 in self._wall_runs(s0, s1, side):
                    pa, pb = self.line.pose_at(ws0), self.line.pose_at(ws1)
                    ax, az = pa.offset(sign * wall_off)
                    bx, bz = pb.offset(sign * wall_off)
                    length = math.hypot(bx - ax, bz - az) + 0.5
                    wyaw = math.degrees(math.atan2(bx - ax, bz - az))
                    wid = f"wall-{side}" if i == 0 else f"wall-{side}-{i + 1}"
                    if ws0 != s0:
                        wid += "-b"
                    objs.append(_box(wid, vec((ax + bx) / 2, WALL_HEIGHT / 2, (az + bz) / 2), wyaw,
                                     vec(WALL_THICKNESS, WALL_HEIGHT, length), "wall"))
        river = self.d.get("river")
        if river:
            objs.append(self._river_body(river))
        for i, t in enumerate(self.d.get("traffic", [])):
            objs.append(self._traffic(i + 1, t))
        for i, (s, lateral) in enumerate(self.d.get("barriers", [])):
            p = self.line.pose_at(s)
            x, z = p.offset(lateral)
            objs.append(_box(f"barrier-{i + 1}", vec(x, 0.5, z), p.yaw_degrees(), [1.2, 1, 1.2],
                             "barrier", tag="enemy"))
        objs.append({"id": "spawn-point", "name": "spawn-point", "position": [0, CAR_Y, 0],
                     "components": [{"type": "Gizmo", "fields": {"GizmoColor": [0, 1, 0, 1], "size": 0.5}}]})
        return objs

    def _wall_runs(self, s0, s1, side):
        runs = [(s0, s1)]
        for g0, g1 in self.wall_gaps(side):
            nxt = []
            for a, b in runs:
                if g1 <= a or g0 >= b:
                    nxt.append((a, b))
                    continue
                if g0 > a:
                    nxt.append((a, g0))
                if g1 < b:
                    nxt.append((g1, b))
            runs = nxt
        return [(a, b) for a, b in runs if b - a > 0.5]

    def _river_geometry(self, river):
        sign = 1 if river["side"] == "right" else -1
        mid = (river["from"] + river["to"]) / 2
        p = self.line.pose_at(mid)
        depth = float(river.get("width", 20))
        x, z = p.offset(sign * (self.width / 2 + 2 + depth / 2))
        length = river["to"] - river["from"] + 20
        return x, z, p.yaw_degrees(), depth, length

    def _check_river_clear(self, river):
        """The water must lie off the road everywhere, not only beside the gap."""
        x, z, yaw, depth, length = self._river_geometry(river)
        y = math.radians(yaw)
        s = 0.0
        while s <= self.line.length:
            if not river["from"] - 5 <= s <= river["to"] + 5:
                p = self.line.pose_at(s)
                dx, dz = p.x - x, p.z - z
                across = dx * math.cos(y) - dz * math.sin(y)
                along = dx * math.sin(y) + dz * math.cos(y)
                if abs(across) < depth / 2 + self.width / 2 + 1 and abs(along) < length / 2 + self.width / 2 + 1:
                    raise CourseError(f"the river beside {river['from']}-{river['to']} m covers the road at {s:.0f} m")
            s += 2.0
        # The stretch beside the gap itself must keep off the water too.
        for s in (river["from"], (river["from"] + river["to"]) / 2, river["to"]):
            p = self.line.pose_at(s)
            dx, dz = p.x - x, p.z - z
            across = dx * math.cos(y) - dz * math.sin(y)
            if abs(across) < depth / 2 + self.width / 2:
                raise CourseError(f"the river comes onto the road at {s:.0f} m")

    def _river_body(self, river):
        x, z, yaw, depth, length = self._river_geometry(river)
        o = {"id": "river", "name": "river", "position": vec(x, -0.3, z)}
        if yaw:
            o["rotation"] = [0, num(yaw), 0]
        o["scale"] = vec(depth, 0.2, length)
        o["renderer"] = {"mesh": "box", "materials": ["water"]}
        return o

    def _lane_points(self, t):
        a, b = float(t["from"]), float(t["to"])
        # The lane lies to the right of the traffic's own way, so oncoming
        # cars keep to the player's left.
        lateral = float(t["lane"]) if b > a else -float(t["lane"])
        n = max(2, int(abs(b - a) / 5) + 1)
        pts = []
        for k in range(n):
            s = a + (b - a) * k / (n - 1)
            x, z = self.line.pose_at(s).offset(lateral)
            pts.append(vec(x, CAR_Y, z))
        return pts

    def _traffic(self, n, t):
        pts = self._lane_points(t)
        oid = f"traffic-{n}"
        first, second = pts[0], pts[1]
        yaw = math.degrees(math.atan2(second[0] - first[0], second[2] - first[2]))
        o = {"id": oid, "name": oid, "tag": "enemy", "position": first}
        if num(yaw):
            o["rotation"] = [0, num(yaw), 0]
        o["collider"] = {"shape": "box", "size": [2, 1.2, 4.4]}
        o["body"] = {"kinematic": True, "mass": 1000}
        o["components"] = [{"type": "WaypointFollower",
                            "fields": {"waypoints": pts, "speed": float(t["speed"])}}]
        o["children"] = [{"id": f"{oid}-body", "name": f"{oid}-body", "position": [0, 0, 0],
                          "scale": [2, 1.2, 4.4],
                          "renderer": {"mesh": "box", "materials": ["traffic-paint"]}}]
        return o

    # -- the player's rig and the heads-up display ---------------------------
    def player(self):
        if self.d.get("damage", "lives") == "lives":
            fields = {"khone1": {"ref": "life-1"}, "khone2": {"ref": "life-2"}, "khone3": {"ref": "life-3"},
                      "Gameover": {"ref": "gameover-screen"}, "Asli": {"ref": "asli"},
                      "level": {"ref": "level-objects"}}
            return {"id": "player-car", "name": "player-rig", "position": [0, CAR_Y, 0],
                    "components": [{"type": "khon", "fields": fields}]}
        fields = {"Slider": {"ref": "health-bar"},
                  "Gradient": [[0, 1, 0, 0, 1], [0.5, 1, 0.85, 0, 1], [1, 0, 1, 0, 1]],
                  "Camera": {"ref": "main-camera"}, "Gameover": {"ref": "gameover-screen"},
                  "Asli": {"ref": "asli"}, "level": {"ref": "level-objects"}, "timer": {"ref": "level-timer"}}
        for k in range(1, 6):
            fields[f"image{k}"] = {"ref": f"damage-band-{k}"}
        return {"id": "player-car", "name": "player-rig", "position": [0, CAR_Y, 0],
                "components": [{"type": "Health", "fields": fields}],
                "children": [{"id": "health-bar", "name": "health-bar", "position": [0, 2, 0],
                              "rect": {"size": [2, 0.25], "pivot": [0.5, 0.5]},
                              "slider": {"min": 0, "max": 100, "value": 100, "fill": [0, 1, 0, 1]}}]}

    def hud(self):
        if self.d.get("damage", "lives") == "lives":
            return [{"id": f"life-{k}", "name": f"life-{k}", "position": [-600 + 50 * k, 300, 0],
                     "rect": {"size": [40, 40], "pivot": [0.5, 0.5]}, "sprite": {"color": [1, 0.1, 0.2, 1]}}
                    for k in range(1, 4)]
        colours = [[0, 1, 0, 1], [0.6, 1, 0, 1], [1, 1, 0, 1], [1, 0.5, 0, 1], [1, 0, 0, 1]]
        return [{"id": f"damage-band-{k}", "name": f"damage-band-{k}", "active": k == 1,
                 "position": [-560, 300, 0], "rect": {"size": [100, 60], "pivot": [0.5, 0.5]},
                 "sprite": {"color": colours[k - 1]}} for k in range(1, 6)]

    def flashes(self):
        n = len(self.d["checkpoints"]) + 1
        return [{"id": f"flash-{k}", "name": f"flash-{k}", "active": False, "position": [0, 0, 0],
                 "rect": {"size": [1280, 720], "pivot": [0.5, 0.5]}, "sprite": {"color": [1, 1, 1, 0.35]},
                 "components": [{"type": "timerflash", "fields": {"flash": {"ref": f"flash-{k}"}}}]}
                for k in range(n)]

    # -- the course: start, coins, zones, checkpoints, finish ----------------
    def course(self):
        w = self.width
        cps = self.d["checkpoints"]
        children = [_trigger("start-zone", self.line, START_ZONE_AT, w, 4, [
            {"type": "checpointstart", "fields": {"checpointA": {"ref": "checkpoint-1"},
                                                  "startA": {"ref": "start-zone"},
                                                  "timer": {"ref": "level-timer"}, "flash": {"ref": "flash-0"}}}])]
        children[0]["children"] = [{"id": "start-line", "name": "start-line", "position": [0, -1.98, 0],
                                    "scale": vec(w, 0.02, 1),
                                    "renderer": {"mesh": "box", "materials": ["start-line"]}}]
        for i, (s, lateral) in enumerate(self.d.get("coins", [])):
            p = self.line.pose_at(s)
            x, z = p.offset(lateral)
            children.append({"id": f"coin-{i + 1}", "name": "coin", "position": vec(x, 1, z),
                             "collider": {"shape": "sphere", "radius": 1, "trigger": True},
                             "components": [{"type": "coin", "fields": {"coinnot": {"prefab": "coin-notice"}}}],
                             "children": [{"id": f"coin-{i + 1}-disc", "name": f"coin-{i + 1}-disc",
                                           "rotation": [90, 0, 0], "scale": [1, 0.1, 1],
                                           "renderer": {"mesh": "cylinder", "materials": ["coin-gold"]}}]})
        if "speed_camera" in self.d:
            children.append(_trigger("speed-camera-zone", self.line, self.d["speed_camera"], w, 6, [
                {"type": "mojrem", "fields": {"not": {"ref": "offence-notice"}, "stars": {"ref": "wanted-stars"},
                                              "poliss": {"ref": "police-cars"},
                                              "notfalse": {"ref": "clean-record"}}}]))
        sky = self.d.get("sky")
        if sky:
            children.append(_trigger("sky-zone-dusk", self.line, sky["dusk"], w, 4, [
                {"type": "changsky", "fields": {"skyMat": {"material": "dusk-sky"},
                                                "thislight": {"ref": "dusk-light"},
                                                "otherlight": {"ref": "day-light"},
                                                "thistriger": {"ref": "sky-zone-dusk"},
                                                "othertriger": {"ref": "sky-zone-day"}}}]))
            children.append(_trigger("sky-zone-day", self.line, sky["day"], w, 4, [
                {"type": "changsky", "fields": {"skyMat": {"material": "day-sky"},
                                                "thislight": {"ref": "day-light"},
                                                "otherlight": {"ref": "dusk-light"},
                                                "thistriger": {"ref": "sky-zone-day"},
                                                "othertriger": {"ref": "sky-zone-dusk"}}}], active=False))
        if "slow_time" in self.d:
            children.append(_trigger("slow-time-zone", self.line, self.d["slow_time"], w, 12, [
                {"type": "checpointlevelsall", "fields": {"canvas": {"ref": "slowmo-canvas"},
                                                          "canvasasli": {"ref": "asli"}}}]))
        river = self.d.get("river")
        if river:
            x, z, yaw, depth, length = self._river_geometry(river)
            o = {"id": "river-zone", "name": "river-zone", "position": vec(x, 0, z)}
            if yaw:
                o["rotation"] = [0, num(yaw), 0]
            o["collider"] = {"shape": "box", "size": vec(depth, 4, length), "trigger": True}
            o["components"] = [{"type": "dead", "fields": {"a": {"ref": "asli"}, "b": {"ref": "crash-screen"},
                                                           "c": {"ref": "crash-smoke"},
                                                           "camera": {"ref": "crash-camera"}}}]
            children.append(o)
        chain = []
        for i, s in enumerate(cps):
            nxt = f"checkpoint-{i + 2}" if i + 1 < len(cps) else "finish-line"
            cp = _trigger(f"checkpoint-{i + 1}", self.line, s, w, 3, [
                {"type": "checpoint", "fields": {"a": {"ref": f"checkpoint-{i + 1}"}, "b": {"ref": nxt},
                                                 "flash": {"ref": f"flash-{i + 1}"}}}], active=False)
            cp["children"] = [{"id": f"checkpoint-{i + 1}-gate", "name": f"checkpoint-{i + 1}-gate",
                               "position": [0, 1, 0], "scale": vec(w, 0.3, 0.3),
                               "renderer": {"mesh": "box", "materials": ["checkpoint"]}}]
            chain.append(cp)
        fin = _trigger("finish-line", self.line, self.d["finish"], w, 3, [
            {"type": "finishing", "fields": {
                "NexLevelName": self.d["opens"], "NexLevelNameoff": self.d["closes"],
                "finish": {"ref": "finish-screen"}, "asli": {"ref": "asli"}, "timer": {"ref": "level-timer"},
                "thislevel": {"ref": "level-objects"}, "thislevelchecpoint": {"ref": "level-checkpoints"},
                "ManagerScre": {"ref": "level-host", "component": "GameController"},
                "scoreValue": int(self.d["reward"])}}], active=False)
        fin["children"] = [{"id": "finish-banner", "name": "finish-banner", "position": [0, -1.98, 0],
                            "scale": vec(w, 0.02, 2), "renderer": {"mesh": "box", "materials": ["finish-line"]}}]
        chain.append(fin)
        children.append({"id": "level-checkpoints", "name": "level-checkpoints", "children": chain})
        return [{"id": "level-objects", "name": "level-objects", "children": children}]

    def markers(self):
        cps = self.d["checkpoints"]
        objs = []
        for group, colour, material, lateral, count in (
                ("route-marker", [1, 1, 0, 1], "marker", 0.0, len(cps)),
                ("sea-route-marker", [0, 0.8, 1, 1], "sea-marker", 3.0, min(2, len(cps)))):
            kids = []
            for i in range(count):
                s = cps[i] - 8
                p = self.line.pose_at(s)
                x, z = p.offset(lateral)
                m = {"id": f"{group}-{i + 1}", "name": f"{group}-{i + 1}", "position": vec(x, 4, z)}
                if p.yaw_degrees():
                    m["rotation"] = [0, num(p.yaw_degrees()), 0]
                m["scale"] = [0.4, 0.4, 1.5]
                m["renderer"] = {"mesh": "box", "materials": [material]}
                m["components"] = [{"type": "Gizmo", "fields": {"GizmoColor": colour, "size": 0.5}}]
                kids.append(m)
            objs.append({"id": f"{group}s", "name": f"{group}s", "active": False, "children": kids})
        police = []
        at = self.d.get("speed_camera", cps[0])
        for i, (ds, lateral) in enumerate(((-25, -3.5), (-32, 3.5))):
            s = max(START_ZONE_AT + 6, at + ds)
            p = self.line.pose_at(s)
            x, z = p.offset(lateral)
            car = {"id": f"police-car-{i + 1}", "name": f"police-car-{i + 1}", "position": vec(x, CAR_Y, z)}
            if p.yaw_degrees():
                car["rotation"] = [0, num(p.yaw_degrees()), 0]
            car["children"] = [{"id": f"police-car-{i + 1}-body", "name": f"police-car-{i + 1}-body",
                                "position": [0, 0, 0], "scale": [2, 1.2, 4.4],
                                "renderer": {"mesh": "box", "materials": ["police-paint"]}}]
            police.append(car)
        objs.append({"id": "police-cars", "name": "police-cars", "active": False, "children": police})
        objs += self.lights()
        return objs

    def lights(self, with_light_parts=False):
        day = {"id": "day-light", "name": "day-light", "position": [0, 30, 0], "rotation": [50, 30, 0]}
        dusk = {"id": "dusk-light", "name": "dusk-light", "active": False, "position": [0, 30, 0],
                "rotation": [15, -60, 0]}
        if self.d.get("lights", False):
            day["light"] = {"type": "directional", "color": [1, 0.97, 0.9], "intensity": 1}
            dusk["light"] = {"type": "directional", "color": [1, 0.6, 0.4], "intensity": 0.7}
        return [day, dusk]

    def _crash_site(self):
        """Where a crash is shown: the river when the course has one, else halfway."""
        river = self.d.get("river")
        if river:
            x, z, _, _, _ = self._river_geometry(river)
            return x, z
        p = self.line.pose_at(self.line.length / 2)
        return p.x, p.z

    def crash_camera(self):
        x, z = self._crash_site()
        return {"id": "crash-camera", "name": "crash-camera", "active": False,
                "position": vec(x - 14, 12, z - 14), "rotation": [30, 45, 0],
                "camera": {"main": True, "fov": 60}}

    def crash_smoke(self):
        x, z = self._crash_site()
        return {"id": "crash-smoke", "name": "crash-smoke", "active": False, "position": vec(x, 1, z),
                "scale": [4, 4, 4], "renderer": {"mesh": "sphere", "materials": ["smoke"]}}

    def driving_line(self):
        """Waypoints along the centre line with speeds a car can hold: capped
        by the grip in each bend, then lowered so it can brake in time."""
        n = max(2, int(self.d["finish"] / LINE_STEP) + 2)
        end = min(self.line.length, self.d["finish"] + 6)
        ss = [end * k / (n - 1) for k in range(n)]
        speeds = []
        for s in ss:
            k = max(self.line.curvature_at(min(end, s + d)) for d in (0, 3, 6))
            v = LINE_TOP_SPEED if k == 0 else min(LINE_TOP_SPEED, math.sqrt(LATERAL_GRIP / k))
            speeds.append(v)
        for i in range(n - 2, -1, -1):
            ds = ss[i + 1] - ss[i]
            speeds[i] = min(speeds[i], math.sqrt(speeds[i + 1] ** 2 + 2 * BRAKING * ds))
        pts = []
        for s, v in zip(ss, speeds):
            p = self.line.pose_at(s)
            pts.append({"position": vec(p.x, CAR_Y, p.z), "speed": num(v, 1), "direction": "forward"})
        return {"id": "driving-line", "name": "driving-line",
                "components": [{"type": "DrivingLine", "fields": {"waypoints": pts, "width": self.width}}]}

    # -- the whole scene -----------------------------------------------------
    def build(self):
        f = copy.deepcopy(self.frame)
        slots = {
            "@crash-camera": [self.crash_camera()],
            "@scenery": self.scenery(),
            "@player": [self.player()],
            "@flashes": self.flashes(),
            "@course": self.course() + self.markers() + [self.driving_line()],
            "@crash-smoke": [self.crash_smoke()],
        }
        values = {
            "@time_limit": int(self.d["time_limit"]),
            "@time_limit_text": str(int(self.d["time_limit"])),
            "@reward_text": f"+{int(self.d['reward'])} coins",
        }
        objects = []
        for o in f["objects"]:
            if isinstance(o, str):
                objects += slots[o]
            else:
                objects.append(self._fill(o, values))
        scene = {"materials": f["materials"], "sky": f["sky"], "prefabs": f["prefabs"], "objects": objects}
        return scene

    def _fill(self, o, values):
        if isinstance(o, dict):
            out = {}
            for k, v in o.items():
                if k == "children":
                    kids = []
                    for c in v:
                        if c == "@hud":
                            kids += self.hud()
                        else:
                            kids.append(self._fill(c, values))
                    out[k] = kids
                else:
                    out[k] = self._fill(v, values)
            if out.get("id") == "asli":
                out["active"] = bool(self.d.get("hud_at_start", False))
            return out
        if isinstance(o, list):
            return [self._fill(v, values) for v in o]
        if isinstance(o, str) and o in values:
            return values[o]
        return o

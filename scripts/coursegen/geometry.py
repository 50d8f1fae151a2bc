"""Centre lines of courses: a start pose and a list of straights and arcs.

Headings follow the scene convention: yaw 0 looks along +z and a positive
yaw turns +z toward +x, so a positive arc angle is a right-hand bend.
"""
import math


class CourseError(Exception):
    pass


def num(v, places=3):
    """Rounds for stable scene files; -0.0 would print differently."""
    r = round(float(v), places)
    if r == 0:
        return 0
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def vec(*xs, places=3):
    return [num(x, places) for x in xs]


class Pose:
    def __init__(self, x, z, yaw):
        self.x, self.z, self.yaw = x, z, yaw

    def forward(self):
        return math.sin(self.yaw), math.cos(self.yaw)

    def right(self):
        return math.cos(self.yaw), -math.sin(self.yaw)

    def offset(self, lateral):
        rx, rz = self.right()
        return self.x + rx * lateral, self.z + rz * lateral

    def yaw_degrees(self):
        return math.degrees(self.yaw)


class Segment:
    def __init__(self, start_s, length, angle, radius):
        self.start_s = start_s
        self.length = length
        self.angle = angle  # radians, 0 for a straight
        self.radius = radius


class CentreLine:
    """Arc-length parametrised centre line built from turtle moves."""

    def __init__(self, moves, start=(0.0, 0.0, 0.0)):
        self.start = Pose(start[0], start[1], math.radians(start[2]))
        self.segments = []
        s = 0.0
        for i, m in enumerate(moves):
            if "straight" in m:
                length = float(m["straight"])
                if length <= 0:
                    raise CourseError(f"move {i}: a straight needs a positive length")
                self.segments.append(Segment(s, length, 0.0, 0.0))
            elif "turn" in m:
                angle = math.radians(float(m["turn"]))
                radius = float(m.get("radius", 0))
                if radius <= 0 or angle == 0:
                    raise CourseError(f"move {i}: a turn needs a non-zero angle and a positive radius")
                length = abs(angle) * radius
                self.segments.append(Segment(s, length, angle, radius))
            else:
                raise CourseError(f"move {i}: expected 'straight' or 'turn', got {sorted(m)}")
            s += length
        self.length = s
        # Poses at segment starts, so pose_at is exact and cheap.
        self._starts = []
        p = Pose(self.start.x, self.start.z, self.start.yaw)
        for seg in self.segments:
            self._starts.append(Pose(p.x, p.z, p.yaw))
            p = self._advance(p, seg, seg.length)

    @staticmethod
    def _advance(p, seg, d):
        if seg.angle == 0:
            fx, fz = p.forward()
            return Pose(p.x + fx * d, p.z + fz * d, p.yaw)
        sign = 1.0 if seg.angle > 0 else -1.0
        turned = sign * d / seg.radius
        # Centre of the arc lies to the right for a right-hand bend.
        rx, rz = p.right()
        cx, cz = p.x + rx * seg.radius * sign, p.z + rz * seg.radius * sign
        # Rotate the start point about the centre by the turned angle.
        vx, vz = p.x - cx, p.z - cz
        # A right turn (positive yaw) rotates clockwise seen from above (+y).
        c, s = math.cos(-turned), math.sin(-turned)
        nx, nz = vx * c - vz * s, vx * s + vz * c
        return Pose(cx + nx, cz + nz, p.yaw + turned)

    def pose_at(self, s):
        if s < 0 or s > self.length + 1e-9:
            raise CourseError(f"distance {s} lies outside the course (0 to {self.length:.1f} m)")
        for seg, p in zip(reversed(self.segments), reversed(self._starts)):
            if s >= seg.start_s - 1e-9:
                return self._advance(p, seg, min(s - seg.start_s, seg.length))
        return Pose(self.start.x, self.start.z, self.start.yaw)

    def curvature_at(self, s):
        for seg in reversed(self.segments):
            if s >= seg.start_s - 1e-9:
                return 0.0 if seg.angle == 0 else 1.0 / seg.radius
        return 0.0

    def pieces(self, max_degrees=10.0, max_length=40.0):
        """Cuts the line into chords short enough to draw curves smoothly."""
        out = []
        for seg in self.segments:
            if seg.angle == 0:
                n = max(1, math.ceil(seg.length / max_length))
            else:
                n = max(1, math.ceil(abs(math.degrees(seg.angle)) / max_degrees))
            for k in range(n):
                out.append((seg.start_s + seg.length * k / n, seg.start_s + seg.length * (k + 1) / n, seg))
        return out

    def check_clearance(self, min_gap, step=2.0):
        """Refuses a course that runs into itself: two parts of the line that
        are far apart along it must stay `min_gap` apart on the ground."""
        pts = []
        s = 0.0
        while s <= self.length:
            p = self.pose_at(s)
            pts.append((s, p.x, p.z))
            s += step
        for i in range(len(pts)):
            for j in range(i + 1, len(pts)):
                si, xi, zi = pts[i]
                sj, xj, zj = pts[j]
                if sj - si < min_gap * 2.5:
                    continue
                if math.hypot(xi - xj, zi - zj) < min_gap:
                    raise CourseError(
                        f"the course runs into itself: {si:.0f} m and {sj:.0f} m along it are only "
                        f"{math.hypot(xi - xj, zi - zj):.1f} m apart (needs {min_gap:.1f})")

    def bounds(self, step=2.0):
        xs, zs = [], []
        s = 0.0
        while s <= self.length:
            p = self.pose_at(s)
            xs.append(p.x)
            zs.append(p.z)
            s += step
        return min(xs), max(xs), min(zs), max(zs)

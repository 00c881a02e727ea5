# SPDX-License-Identifier: GPL-2.0-or-later
"""Windows metafiles written record by record: WMF (with the placeable
header) and EMF. Both writers take the same drawing calls, in pixels of a
picture of the given size, so one scene can be drawn into either format.

Colours are (r, g, b). A fill of None leaves the inside empty, a pen of None
draws no outline. Objects are created for each shape and deleted after it,
as simple drawing programs do.
"""

import struct


def colorref(colour):
    r, g, b = (int(round(c)) for c in colour)
    return r | g << 8 | b << 16


class Wmf:
    """A placeable Windows metafile, 96 units to the inch: one unit, one pixel."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.max_objects = 0
        self.live = []
        self._record(0x020B, 0, 0)                 # SetWindowOrg: y, x
        self._record(0x020C, height, width)        # SetWindowExt: y, x
        self._record(0x0102, 1)                    # SetBkMode: transparent

    def _record(self, function, *words, data=b""):
        body = struct.pack("<%dh" % len(words), *words) + data
        if len(body) % 2:
            body += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(body) // 2, function) + body)

    def _create(self, function, data):
        index = next(i for i in range(len(self.live) + 1) if i == len(self.live) or not self.live[i])
        if index == len(self.live):
            self.live.append(True)
        else:
            self.live[index] = True
        self.max_objects = max(self.max_objects, len(self.live))
        self._record(function, data=data)
        self._record(0x012D, index)                # SelectObject
        return index

    def _delete(self, index):
        self._record(0x01F0, index)                # DeleteObject
        self.live[index] = False

    def _pen(self, pen, width=1):
        if pen is None:
            return self._create(0x02FA, struct.pack("<HhhI", 5, 0, 0, 0))   # PS_NULL
        return self._create(0x02FA, struct.pack("<HhhI", 0, width, 0, colorref(pen)))

    def _brush(self, fill):
        if fill is None:
            return self._create(0x02FC, struct.pack("<HIH", 1, 0, 0))       # BS_NULL
        return self._create(0x02FC, struct.pack("<HIH", 0, colorref(fill), 0))

    def _shape(self, fill, pen, width, function, words=(), data=b""):
        brush = self._brush(fill)
        outline = self._pen(pen, width)
        self._record(function, *words, data=data)
        self._delete(outline)
        self._delete(brush)

    @staticmethod
    def _points(points):
        return struct.pack("<h", len(points)) + b"".join(
            struct.pack("<hh", int(round(x)), int(round(y))) for x, y in points)

    def polygon(self, points, fill, pen=None, width=1):
        self._shape(fill, pen, width, 0x0324, data=self._points(points))

    def polyline(self, points, pen, width=1):
        self._shape(None, pen, width, 0x0325, data=self._points(points))

    # GDI leaves out the right and bottom edges of a box, and one more pixel of each when there
    # is no pen; the boxes given here include both edges.
    def rect(self, x0, y0, x1, y1, fill, pen=None, width=1):
        more = 1 if pen else 2
        self._shape(fill, pen, width, 0x041B, (int(y1) + more, int(x1) + more, int(y0), int(x0)))

    def ellipse(self, x0, y0, x1, y1, fill, pen=None, width=1):
        more = 1 if pen else 2
        self._shape(fill, pen, width, 0x0418, (int(y1) + more, int(x1) + more, int(y0), int(x0)))

    def text(self, x, y, text, height, colour, face="Times New Roman", weight=700):
        face_bytes = face.encode("cp1251")[:31] + b"\0"
        logfont = struct.pack("<hhhhh8B", -height, 0, 0, 0, weight, 0, 0, 0, 204, 0, 0, 2, 2) + face_bytes
        font = self._create(0x02FB, logfont)
        self._record(0x0209, data=struct.pack("<I", colorref(colour)))     # SetTextColor
        self._record(0x012E, 0x0018, 0)                                      # SetTextAlign: baseline
        encoded = text.encode("cp1251")
        self._record(0x0A32, int(y), int(x), len(encoded), 0, data=encoded)  # ExtTextOut
        self._delete(font)

    def data(self):
        self._record(0x0000)                                                # EOF
        body = b"".join(self.records)
        largest = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, self.max_objects, largest, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, self.width, self.height, 96, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


class Emf:
    """An enhanced metafile whose logical units are the picture's pixels."""

    DPI = 96

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.handles = 1
        self.free = []
        self._record(18, struct.pack("<I", 1))                             # SetBkMode: transparent

    def _record(self, kind, data):
        self.records.append(struct.pack("<II", kind, 8 + len(data)) + data)

    def _create(self, kind, data):
        handle = self.free.pop() if self.free else self.handles
        if handle == self.handles:
            self.handles += 1
        self._record(kind, struct.pack("<I", handle) + data)
        self._record(37, struct.pack("<I", handle))                        # SelectObject
        return handle

    def _delete(self, handle):
        self._record(40, struct.pack("<I", handle))                        # DeleteObject
        self.free.append(handle)

    def _pen(self, pen, width=1):
        if pen is None:
            return self._create(38, struct.pack("<IiiI", 5, 0, 0, 0))      # PS_NULL
        return self._create(38, struct.pack("<IiiI", 0, width, 0, colorref(pen)))

    def _brush(self, fill):
        if fill is None:
            return self._create(39, struct.pack("<III", 1, 0, 0))          # BS_NULL
        return self._create(39, struct.pack("<III", 0, colorref(fill), 0))

    def _shape(self, fill, pen, width, kind, data):
        brush = self._brush(fill)
        outline = self._pen(pen, width)
        self._record(kind, data)
        self._delete(outline)
        self._delete(brush)

    @staticmethod
    def _bounds(points):
        xs = [int(round(x)) for x, _ in points]
        ys = [int(round(y)) for _, y in points]
        return struct.pack("<iiii", min(xs), min(ys), max(xs), max(ys))

    def _points(self, points):
        return self._bounds(points) + struct.pack("<I", len(points)) + b"".join(
            struct.pack("<hh", int(round(x)), int(round(y))) for x, y in points)

    def polygon(self, points, fill, pen=None, width=1):
        self._shape(fill, pen, width, 86, self._points(points))           # Polygon16

    def polyline(self, points, pen, width=1):
        self._shape(None, pen, width, 87, self._points(points))           # Polyline16

    def rect(self, x0, y0, x1, y1, fill, pen=None, width=1):
        self._shape(fill, pen, width, 43, struct.pack("<iiii", int(x0), int(y0), int(x1) + 1, int(y1) + 1))

    def ellipse(self, x0, y0, x1, y1, fill, pen=None, width=1):
        self._shape(fill, pen, width, 42, struct.pack("<iiii", int(x0), int(y0), int(x1) + 1, int(y1) + 1))

    def text(self, x, y, text, height, colour, face="Times New Roman", weight=700):
        face_utf16 = face.encode("utf-16-le")[:62].ljust(64, b"\0")
        logfont = struct.pack("<iiiii8B", -height, 0, 0, 0, weight, 0, 0, 0, 204, 0, 0, 2, 2) + face_utf16
        font = self._create(82, logfont)                                    # ExtCreateFontIndirectW
        self._record(24, struct.pack("<I", colorref(colour)))              # SetTextColor
        self._record(22, struct.pack("<I", 0x0018))                         # SetTextAlign: baseline
        encoded = text.encode("utf-16-le")
        if len(encoded) % 4:
            encoded += b"\0\0"
        count = len(text)
        # EMRTEXT: reference point, count, offset of the string, options, clip rectangle, offset of
        # the advances (none); the record's fixed part is 76 bytes before the string.
        emrtext = struct.pack("<iiIIIiiiiI", int(x), int(y), count, 76, 0, 0, 0, -1, -1, 0)
        head = struct.pack("<iiiiIff", 0, 0, self.width, self.height, 1, 1.0, 1.0)
        self._record(84, head + emrtext + encoded)                          # ExtTextOutW
        self._delete(font)

    def data(self):
        self._record(14, struct.pack("<III", 0, 16, 20))                    # EOF
        body = b"".join(self.records)
        # the frame in hundredths of a millimetre; a reference device of exactly 96 dots per inch
        frame_w = self.width * 2540 // self.DPI
        frame_h = self.height * 2540 // self.DPI
        size = 108 + len(body)
        header = struct.pack(
            "<II4i4iIIIIHHIIIiiiiIIIii",
            1, 108,
            0, 0, self.width - 1, self.height - 1,             # bounds, inclusive, in pixels
            0, 0, frame_w - 1, frame_h - 1,                   # frame, in 0.01 mm
            0x464D4520, 0x10000, size, len(self.records) + 1, self.handles, 0,
            0, 0, 0,                                           # description, palette
            960, 960,                                          # reference device, pixels
            254, 254,                                          # and millimetres
            0, 0, 0,                                           # pixel format, OpenGL
            254000, 254000)                                    # micrometres
        return header + body

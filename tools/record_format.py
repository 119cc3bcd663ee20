"""The saved record's byte format, written separately from the game's C++ codec so that each can check
the other: a binary object stream holding one "CloudVariables" object with the 32-bit members
"Highscore" and "extraLife", zero-filled to a buffer of 256 bytes (doubled while the stream would not fit).
"""
import struct

LIBRARY = "Swerve, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
CLASS = "CloudVariables"
MEMBERS = ("Highscore", "extraLife")
INT32 = 8


def _string(text):
    data = text.encode("utf-8")
    n, prefix = len(data), bytearray()
    while True:
        group, n = n & 0x7F, n >> 7
        prefix.append(group | 0x80 if n else group)
        if not n:
            return bytes(prefix) + data


def encode(highscore, extra_life):
    stream = struct.pack("<BiiII", 0, 1, -1, 1, 0)
    stream += struct.pack("<Bi", 12, 2) + _string(LIBRARY)
    stream += struct.pack("<Bi", 5, 1) + _string(CLASS) + struct.pack("<i", len(MEMBERS))
    stream += b"".join(_string(m) for m in MEMBERS)
    stream += bytes([0, 0, INT32, INT32]) + struct.pack("<i", 2)
    stream += struct.pack("<ii", highscore, extra_life) + bytes([11])
    size = 256
    while size < len(stream):
        size *= 2
    return stream + bytes(size - len(stream))


class NotARecord(ValueError):
    pass


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise NotARecord("truncated")
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def byte(self):
        return self.take(1)[0]

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def string(self):
        length = 0
        for group in range(5):
            b = self.byte()
            length |= (b & 0x7F) << (7 * group)
            if not b & 0x80:
                return self.take(length).decode("utf-8", "replace")
        raise NotARecord("bad string length")


def decode(data):
    """(highscore, extra_life, end) where end is the offset just past the end record."""
    r = _Reader(data)
    if r.byte() != 0:
        raise NotARecord("not a stream")
    root, _, major, minor = r.int32(), r.int32(), r.int32(), r.int32()
    if (major, minor) != (1, 0):
        raise NotARecord("version")
    libraries, values = set(), None
    while True:
        kind = r.byte()
        if kind == 11:
            break
        if kind == 12 and values is None:
            libraries.add(r.int32())
            r.string()
        elif kind == 5 and values is None:
            if r.int32() != root or r.string() != CLASS:
                raise NotARecord("not the record")
            names = [r.string() for _ in range(r.int32())]
            if [r.byte() for _ in names] != [0] * len(names):
                raise NotARecord("not primitives")
            if [r.byte() for _ in names] != [INT32] * len(names) or r.int32() not in libraries:
                raise NotARecord("member types")
            values = dict(zip(names, (r.int32() for _ in names)))
        else:
            raise NotARecord("record type %d" % kind)
    if values is None or set(values) != set(MEMBERS):
        raise NotARecord("members")
    return values["Highscore"], values["extraLife"], r.at

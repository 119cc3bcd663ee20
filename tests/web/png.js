// Reads the PNG pictures the tests compare: 8-bit RGB or RGBA, not interlaced (what chromium's
// screenshots and the game's own --screenshot write).
"use strict";
const zlib = require("zlib");

class PNG {
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
  }

  static decode(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG file");
    let offset = 8, width = 0, height = 0, colourType = 0;
    const data = [];
    while (offset < bytes.length) {
      const length = bytes.readUInt32BE(offset);
      const type = bytes.toString("ascii", offset + 4, offset + 8);
      const body = bytes.subarray(offset + 8, offset + 8 + length);
      if (type === "IHDR") {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        colourType = body[9];
        if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
          throw new Error("only 8-bit RGB or RGBA pictures without interlacing are read");
      } else if (type === "IDAT") {
        data.push(body);
      }
      offset += 12 + length;
    }
    const channels = colourType === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let x = 0; x < stride; x++) {
        const left = x >= channels ? rows[y * stride + x - channels] : 0;
        const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
        const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
        rows[y * stride + x] = (line[x] + PNG.predict(filter, left, up, upLeft)) & 0xff;
      }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; i++) {
      rgba[i * 4] = rows[i * channels];
      rgba[i * 4 + 1] = rows[i * channels + 1];
      rgba[i * 4 + 2] = rows[i * channels + 2];
      rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
    }
    return new PNG(width, height, rgba);
  }

  static predict(filter, left, up, upLeft) {
    switch (filter) {
      case 0: return 0;
      case 1: return left;
      case 2: return up;
      case 3: return (left + up) >> 1;
      case 4: {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      default: throw new Error(`unknown PNG filter ${filter}`);
    }
  }

  pixel(x, y) {
    const i = (y * this.width + x) * 4;
    return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
  }

  // Colours counted after rounding each channel down to a multiple of `step`.
  distinctColours(step) {
    const seen = new Set();
    for (let i = 0; i < this.rgba.length; i += 4)
      seen.add(((this.rgba[i] / step) | 0) * 65536 + ((this.rgba[i + 1] / step) | 0) * 256 + ((this.rgba[i + 2] / step) | 0));
    return seen.size;
  }
}

module.exports = { PNG };

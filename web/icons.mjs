// Cuts the app's icons out of a picture the game drew (scripts/web-icons):
// node web/icons.mjs SHOT.png CX CY SIDE OUTDIR. The square of SIDE pixels
// centred on (CX, CY) is averaged down to each icon size. Reads and writes
// only the 8-bit RGBA PNGs the game's screenshots are.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';

const sizes = { 'icon-512.png': 512, 'icon-192.png': 192, 'favicon.png': 48 };

function readPng(file) {
  const buf = readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const data = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error(`${file}: not 8-bit RGBA`);
    }
    if (type === 'IDAT') data.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 4, px = Buffer.alloc(stride * height);
  // Undo each row's filter (none, sub, up, average, Paeth).
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = px.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? px.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (src[i] + p) & 255;
    }
  }
  return { width, height, px };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}
function writePng(file, side, px) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(side, 0);
  ihdr.writeUInt32BE(side, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const raw = Buffer.alloc(side * (side * 4 + 1));
  for (let y = 0; y < side; ++y) px.copy(raw, y * (side * 4 + 1) + 1, y * side * 4, (y + 1) * side * 4);
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  writeFileSync(file, Buffer.concat([signature, chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0))]));
}

// Each icon pixel is the mean of the source pixels whose centres fall in it.
function cut(img, x0, y0, side, size) {
  const out = Buffer.alloc(size * size * 4);
  const k = side / size;
  for (let y = 0; y < size; ++y)
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0, 0];
      let n = 0;
      for (let sy = Math.ceil(y * k - 0.5); sy < (y + 1) * k - 0.5; ++sy)
        for (let sx = Math.ceil(x * k - 0.5); sx < (x + 1) * k - 0.5; ++sx) {
          const i = ((y0 + sy) * img.width + x0 + sx) * 4;
          for (let c = 0; c < 4; ++c) sum[c] += img.px[i + c];
          ++n;
        }
      for (let c = 0; c < 4; ++c) out[(y * size + x) * 4 + c] = Math.round(sum[c] / Math.max(n, 1));
    }
  return out;
}

const [shot, cx, cy, side, outDir] = process.argv.slice(2);
const img = readPng(shot);
const s = Number(side), x0 = Math.round(Number(cx) - s / 2), y0 = Math.round(Number(cy) - s / 2);
if (x0 < 0 || y0 < 0 || x0 + s > img.width || y0 + s > img.height) throw new Error('the square leaves the picture');
for (const [name, size] of Object.entries(sizes)) writePng(join(outDir, name), size, cut(img, x0, y0, s, size));

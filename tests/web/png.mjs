// Decodes the PNG screenshots the browsers take (8 bits per channel, RGB or
// RGBA, not interlaced) into RGBA bytes.
import { inflateSync } from 'node:zlib';

export function decodePng(file) {
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const compressed = [];
    while (offset < file.length) {
        const length = file.readUInt32BE(offset);
        const type = file.toString('latin1', offset + 4, offset + 8);
        const data = file.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            const [depth, colourType, , , interlace] = data.subarray(8);
            channels = { 2: 3, 6: 4 }[colourType];
            if (depth !== 8 || !channels || interlace)
                throw new Error(`PNG of a kind not read here: depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
        } else if (type === 'IDAT') {
            compressed.push(data);
        }
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? rows[y * stride + x - channels] : 0;
            const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
            let predictor = 0;
            if (filter === 1) predictor = a;
            else if (filter === 2) predictor = b;
            else if (filter === 3) predictor = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            rows[y * stride + x] = (line[x] + predictor) & 0xff;
        }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
        rows.copy(rgba, i * 4, i * channels, i * channels + 3);
        rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
    }
    return { width, height, rgba };
}

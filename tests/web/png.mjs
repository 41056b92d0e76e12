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
    // A loop per filter: a screenshot at a pixel ratio of 3 has some 130
    // million bytes to unfilter.
    let up = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = rows.subarray(y * stride, (y + 1) * stride);
        if (filter === 0) {
            row.set(line);
        } else if (filter === 1) {
            for (let x = 0; x < stride; ++x)
                row[x] = line[x] + (x >= channels ? row[x - channels] : 0);
        } else if (filter === 2) {
            for (let x = 0; x < stride; ++x)
                row[x] = line[x] + up[x];
        } else if (filter === 3) {
            for (let x = 0; x < stride; ++x)
                row[x] = line[x] + (((x >= channels ? row[x - channels] : 0) + up[x]) >> 1);
        } else if (filter === 4) {
            for (let x = 0; x < stride; ++x) {
                const a = x >= channels ? row[x - channels] : 0, b = up[x], c = x >= channels ? up[x - channels] : 0;
                const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
                row[x] = line[x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            }
        } else {
            throw new Error(`PNG row ${y} with filter ${filter}`);
        }
        up = row;
    }
    if (channels === 4)
        return { width, height, rgba: rows };
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let i = 0, j = 0; j < rows.length; i += 4, j += 3) {
        rgba[i] = rows[j];
        rgba[i + 1] = rows[j + 1];
        rgba[i + 2] = rows[j + 2];
    }
    return { width, height, rgba };
}

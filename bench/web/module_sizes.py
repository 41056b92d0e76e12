#!/usr/bin/env python3
"""The page's WebAssembly module by section, and its code by function, largest
first, named from emscripten's symbol map (a build linked with
--emit-symbol-map, which leaves the module's bytes as they are):

  cmake -S web -B build-web-map -DCMAKE_EXE_LINKER_FLAGS=--emit-symbol-map \\
      -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  cmake --build build-web-map --target fdtd_core
  python3 bench/web/module_sizes.py build-web-map/fdtd_core.wasm build-web-map/fdtd_core.js.symbols 30
"""
import re
import sys

SECTIONS = {0: 'custom', 1: 'type', 2: 'import', 3: 'function', 4: 'table', 5: 'memory', 6: 'global',
            7: 'export', 8: 'start', 9: 'element', 10: 'code', 11: 'data', 12: 'datacount'}


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def skip_limits(data, at):
    flags, at = leb128(data, at)
    _, at = leb128(data, at)
    return leb128(data, at)[1] if flags & 1 else at


def imported_functions(data, at):
    """Function indices count imported functions first."""
    count, at = leb128(data, at)
    functions = 0
    for _ in range(count):
        for _name in range(2):  # module and field
            length, at = leb128(data, at)
            at += length
        kind = data[at]
        at += 1
        if kind == 0:  # function: its type
            _, at = leb128(data, at)
            functions += 1
        elif kind == 1:  # table: element type, limits
            at = skip_limits(data, at + 1)
        elif kind == 2:  # memory: limits
            at = skip_limits(data, at)
        else:  # global: type, mutability
            at += 2
    return functions


def main(module, symbols=None, top=40):
    data = open(module, 'rb').read()
    names = {}
    if symbols:
        for line in open(symbols):
            index, _, name = line.rstrip('\n').partition(':')
            # The map writes the characters of C++ names that wasm names avoid as \xx.
            names[int(index)] = re.sub(r'\\([0-9a-f]{2})', lambda code: chr(int(code.group(1), 16)), name)
    print(f'module {len(data)} bytes')
    at, imports, bodies = 8, 0, []
    while at < len(data):
        section = data[at]
        size, start = leb128(data, at + 1)
        print(f'  {SECTIONS.get(section, section):10} {size:8}')
        if section == 2:
            imports = imported_functions(data, start)
        elif section == 10:
            count, body = leb128(data, start)
            for number in range(count):
                length, code = leb128(data, body)
                bodies.append((code - body + length, imports + number))
                body = code + length
        at = start + size
    bodies.sort(reverse=True)
    print(f'{len(bodies)} functions, {sum(size for size, _ in bodies)} bytes of code; the largest:')
    for size, index in bodies[:top]:
        print(f'{size:8} {names.get(index, f"#{index}")}')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None, int(sys.argv[3]) if len(sys.argv) > 3 else 40)

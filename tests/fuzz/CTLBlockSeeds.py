#!/usr/bin/env python3
"""Writes the seed corpus of the ctl_blocks fuzz target (corpus/ctl_blocks): for every block
kind a run of plain values, one of edge values with start settings, and for the converters runs
on their own settings. The layout is the one CTLBlockFuzz.cpp reads."""
import os
import struct

KINDS = ([800100 + i for i in range(9)] + [800300 + i for i in range(8)] + [800309]
         + [800311 + i for i in range(4)] + [800400 + i for i in range(10)]
         + [800501 + i for i in range(8)] + [800600 + i for i in range(6)] + [800700 + i for i in range(4)])


def boolean(v): return bytes([0, 1 if v else 0])
def double(v): return bytes([1]) + struct.pack('>d', v)
def edge(i): return bytes([2, i])
def small(v): return bytes([3, v & 0xff])
def stream(b): return bytes([4, len(b)]) + b
def text(s): return bytes([5, len(s)]) + s.encode()
def empty(): return bytes([7])

def put(point, value, valid=True, updated=True):
    return bytes([0, 2 + point]) + value + bytes([(1 if valid else 0) | (2 if updated else 0)])

def write(channel, parameter, s, aux=0):
    return bytes([2, channel, aux, parameter, len(s)]) + s.encode()

def clock(ms, back=False):
    steps = ms if back else ms // 7
    return bytes([0x83 if back else 3, (steps >> 8) & 0xff, steps & 0xff])

PASS = bytes([4])
REINIT = bytes([0xF5])

def setting(parameter, value, state=False, channel=255):
    return bytes([1 if state else 0, channel, parameter]) + value

def seed(kind, in_choice, out_choice, settings, records):
    return bytes([KINDS.index(kind), in_choice, out_choice, len(settings)]) + b''.join(settings) + b''.join(records)

def plain_run(kind):
    records = []
    for point in range(3):
        records.append(put(point, double(258.7 + point)))
    records += [PASS, clock(700)]
    for point in range(3):
        records.append(put(point, boolean(point % 2 == 0)))
    records += [PASS, clock(1000), put(0, stream(bytes([1, 0, 0, 0]))), put(1, text('12.7xyz')), PASS,
                write(255, 2, '1'), write(0, 0, '5'), write(255, 0, '1'), write(200, 3, '2'), PASS, clock(250), PASS]
    return seed(kind, 0, 0, [], records)

def edge_run(kind):
    settings = [setting(2, double(1.0)), setting(3, double(2.0)), setting(0, double(2.5), state=True, channel=0)]
    records = [put(0, edge(0), updated=False), put(1, edge(1)), put(2, edge(12)), PASS,
               put(0, empty()), put(1, stream(b'')), put(2, small(-1)), clock(50, back=True), PASS,
               write(255, 4, 'junk'), write(1, 1, 'ff00'), REINIT, put(0, text('')), PASS, clock(5000), PASS]
    return seed(kind, 1, 1, settings, records)

CONVERTER_RUNS = {
    'ntob-types': (800504, [setting(2, small(1)), setting(3, small(1))],
                   [put(0, double(258.7)), PASS, write(255, 2, '0'), put(0, double(300)), PASS,
                    write(255, 2, '2'), put(0, edge(16)), PASS, write(255, 2, '3'), put(0, edge(3)), PASS,
                    write(255, 2, '4'), write(255, 3, '0'), put(0, double(-1)), PASS]),
    'ntobs-widths': (800505, [setting(2, small(2)), setting(3, small(6)), setting(4, boolean(True))],
                     [put(0, double(3.14159)), PASS, write(255, 2, '99'), write(255, 3, '-7'), PASS,
                      put(0, edge(3)), PASS, put(0, edge(0)), PASS]),
    'bton-short': (800507, [setting(2, small(0)), setting(3, small(2))],
                   [put(0, stream(bytes([1, 0, 0, 0]))), put(1, stream(bytes([1]))), PASS,
                    write(255, 3, '4'), put(0, stream(bytes(7))), PASS, put(0, stream(b'')), put(1, stream(bytes(8))), PASS]),
    'bston-texts': (800508, [setting(2, small(0))],
                    [put(0, text('12.7xyz')), PASS, write(255, 2, '4'), put(0, text('-1e999')), PASS,
                     write(255, 2, '3'), put(0, stream(b'9' * 39)), PASS, put(0, stream(bytes([0x34, 0, 0x37]))), PASS]),
    'ntol-thousandths': (800503, [setting(2, small(0)), setting(3, double(1.0005))],
                         [put(0, double(1.0009)), PASS, put(0, double(0.9999)), PASS, write(255, 2, '1'),
                          put(0, edge(0)), PASS, write(255, 3, 'nan'), put(0, edge(16)), PASS]),
}

def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'ctl_blocks')
    os.makedirs(folder, exist_ok=True)
    for kind in KINDS:
        for name, data in (('values', plain_run(kind)), ('edges', edge_run(kind))):
            with open(os.path.join(folder, '%d-%s' % (kind, name)), 'wb') as f:
                f.write(data)
    for name, (kind, settings, records) in CONVERTER_RUNS.items():
        with open(os.path.join(folder, '%d-%s' % (kind, name)), 'wb') as f:
            f.write(seed(kind, 2, 2, settings, records))

if __name__ == '__main__':
    main()

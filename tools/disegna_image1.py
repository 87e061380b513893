#!/usr/bin/env python3
"""Draws the picture of the About window: a 61 x 63 GIF of an eight-pointed
star bearing a face, in dark green, olive and blue, on white, white being the
transparent colour.

The GIF is written by hand (header, palette, LZW-compressed pixels) so that the
script needs nothing beyond Python itself. Run it once and commit the result:

    python3 tools/disegna_image1.py about/risorse/image1.gif
"""

import math
import struct
import sys

LARGHEZZA, ALTEZZA = 61, 63

# Palette: index 0 is the transparent white.
BIANCO, VERDE_SCURO, OLIVA, BLU = 0, 1, 2, 3
PALETTE = [(255, 255, 255), (0, 100, 0), (128, 128, 0), (0, 0, 192)]


def dentro_poligono(x, y, vertici):
    """Even-odd rule: is the point (x, y) inside the polygon?"""
    dentro = False
    j = len(vertici) - 1
    for i, (xi, yi) in enumerate(vertici):
        xj, yj = vertici[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            dentro = not dentro
        j = i
    return dentro


def disegna():
    cx, cy = (LARGHEZZA - 1) / 2, (ALTEZZA - 1) / 2
    # The star: sixteen vertices, alternating between the tips and the notches.
    punte = []
    for k in range(16):
        angolo = math.pi / 8 * k - math.pi / 2
        raggio = 30.0 if k % 2 == 0 else 17.5
        punte.append((cx + raggio * math.cos(angolo), cy + raggio * math.sin(angolo)))
    ridotte = [(cx + (x - cx) * 0.78, cy + (y - cy) * 0.78) for x, y in punte]

    pixel = []
    for py in range(ALTEZZA):
        for px in range(LARGHEZZA):
            x, y = float(px), float(py)
            dx, dy = x - cx, y - cy
            distanza = math.hypot(dx, dy)
            colore = BIANCO
            if dentro_poligono(x, y, punte):
                # An olive inner star inside a dark green border.
                colore = OLIVA if dentro_poligono(x, y, ridotte) else VERDE_SCURO
            if distanza <= 14.5:
                colore = VERDE_SCURO  # the rim of the face
            if distanza <= 13.0:
                colore = BIANCO  # the face
                occhio_sx = math.hypot(dx + 5, dy + 4) <= 2.2
                occhio_dx = math.hypot(dx - 5, dy + 4) <= 2.2
                sorriso = 6.0 <= math.hypot(dx, dy + 1) <= 8.0 and dy > 2.5
                naso = abs(dx) <= 0.6 and -1.5 <= dy <= 2.0
                if occhio_sx or occhio_dx or sorriso or naso:
                    colore = BLU
            pixel.append(colore)
    return pixel


def lzw(indici, bit_minimi):
    """GIF LZW compression of a list of palette indices; returns the bytes."""
    pulisci = 1 << bit_minimi
    fine = pulisci + 1
    uscita = bytearray()
    accumulo = 0
    bit_in_accumulo = 0

    def scrivi(codice, bit):
        nonlocal accumulo, bit_in_accumulo
        accumulo |= codice << bit_in_accumulo
        bit_in_accumulo += bit
        while bit_in_accumulo >= 8:
            uscita.append(accumulo & 0xFF)
            accumulo >>= 8
            bit_in_accumulo -= 8

    def tabella_iniziale():
        return {(i,): i for i in range(pulisci)}, fine + 1, bit_minimi + 1

    tabella, prossimo, bit = tabella_iniziale()
    scrivi(pulisci, bit)
    corrente = (indici[0],)
    for indice in indici[1:]:
        esteso = corrente + (indice,)
        if esteso in tabella:
            corrente = esteso
            continue
        scrivi(tabella[corrente], bit)
        if prossimo < 4096:
            tabella[esteso] = prossimo
            prossimo += 1
            if prossimo > (1 << bit) and bit < 12:
                bit += 1
        else:
            # Table full: start afresh, as every decoder expects.
            scrivi(pulisci, bit)
            tabella, prossimo, bit = tabella_iniziale()
        corrente = (indice,)
    scrivi(tabella[corrente], bit)
    scrivi(fine, bit)
    if bit_in_accumulo:
        uscita.append(accumulo & 0xFF)
    return bytes(uscita)


def gif(larghezza, altezza, palette, indici, trasparente):
    bit_colore = max(1, (len(palette) - 1).bit_length())
    palette = palette + [(0, 0, 0)] * ((1 << bit_colore) - len(palette))
    dati = bytearray(b"GIF89a")
    dati += struct.pack("<HHBBB", larghezza, altezza, 0x80 | ((bit_colore - 1) << 4) | (bit_colore - 1), 0, 0)
    for r, g, b in palette:
        dati += bytes((r, g, b))
    # Graphic control extension: the transparent index.
    dati += bytes((0x21, 0xF9, 4, 0x01, 0, 0, trasparente, 0))
    dati += struct.pack("<BHHHHB", 0x2C, 0, 0, larghezza, altezza, 0)
    bit_minimi = max(2, bit_colore)
    dati.append(bit_minimi)
    compressi = lzw(indici, bit_minimi)
    for inizio in range(0, len(compressi), 255):
        blocco = compressi[inizio:inizio + 255]
        dati.append(len(blocco))
        dati += blocco
    dati += b"\x00\x3B"
    return bytes(dati)


def main():
    if len(sys.argv) != 2:
        sys.exit("uso: disegna_image1.py <file.gif>")
    with open(sys.argv[1], "wb") as f:
        f.write(gif(LARGHEZZA, ALTEZZA, PALETTE, disegna(), BIANCO))


if __name__ == "__main__":
    main()

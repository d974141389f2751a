#!/usr/bin/python3
"""Puts the grid of the matplotlib contour reference job into a demo database, so that zvr2-report
draws the contour map of the same data:

    /usr/bin/python3 bench/graphics/contour_anchor_grid.py DB CHROM_ID [TIMES] [WAVES]

replaces the 3-D data of photodiode-array chromatogram CHROM_ID of the database DB by the reference's
grid of TIMES spectra by WAVES wavelengths (default 3,000 x 400), made the same way and with the same seed.
"""
import sqlite3
import sys

import numpy as np

db, chrom = sys.argv[1], int(sys.argv[2])
TIMES = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
WAVES = int(sys.argv[4]) if len(sys.argv) > 4 else 400

rng = np.random.default_rng(1)
t = np.linspace(0.0, 30.0, TIMES)
w = np.linspace(200.0, 600.0, WAVES)
grid = 0.002 * t[:, None] / 30.0 + rng.normal(0.0, 0.0005, (TIMES, WAVES))
for k in range(40):
    rt = 1.0 + 28.0 * k / 40.0
    height = 0.05 + 0.9 * rng.random()
    band = np.exp(-((w - rng.uniform(220, 450)) / rng.uniform(15, 60)) ** 2) \
        + 0.5 * np.exp(-((w - rng.uniform(250, 550)) / rng.uniform(10, 40)) ** 2)
    grid += height * np.exp(-((t - rt) / 0.08) ** 2)[:, None] * band[None, :]

with sqlite3.connect(db) as con:
    done = con.execute("UPDATE chrom3d SET x_count = ?, z_count = ?, x_data = ?, z_data = ?, grid = ? "
                       "WHERE chrom_id = ?",
                       (TIMES, WAVES, t.astype("<f8").tobytes(), w.astype("<f8").tobytes(),
                        grid.astype("<f4").tobytes(), chrom)).rowcount
if done != 1:
    sys.exit("there is no 3-D data of chromatogram %d in %s" % (chrom, db))

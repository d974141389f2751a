-- The dark spectrum of a photodiode-array run: the detector's reading of each diode with the
-- lamp shut, taken before the run. Wavelengths (x) and readings (y) are float64 BLOBs of
-- `points` values each.
CREATE TABLE chrom3d_dark (
    chrom_id INTEGER PRIMARY KEY REFERENCES chromatogram(id),
    points   INTEGER NOT NULL,
    x_data   BLOB NOT NULL,
    y_data   BLOB NOT NULL
);

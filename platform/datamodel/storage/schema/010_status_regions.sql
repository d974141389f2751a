-- Component status of a mass-spectral run: the detector's state at the end of the run and its
-- settings, with the mass calibrations it ran under.
CREATE TABLE compstatus (
    chrom_id          INTEGER PRIMARY KEY REFERENCES chromatogram(id),
    name              TEXT NOT NULL,
    state             TEXT NOT NULL DEFAULT '',
    ion_mode          TEXT NOT NULL DEFAULT '',
    source_temp       REAL,
    desolvation_temp  REAL,
    capillary_voltage REAL,
    cone_voltage      REAL
);

-- Selected-ion masses of the run: one row per channel.
CREATE TABLE compstatus_sim (
    chrom_id INTEGER NOT NULL REFERENCES compstatus(chrom_id),
    seq      INTEGER NOT NULL,
    mass     REAL NOT NULL,
    dwell    REAL NOT NULL,
    cone     REAL NOT NULL,
    PRIMARY KEY (chrom_id, seq)
);

-- Mass calibration points: reference mass, measured mass and their difference.
CREATE TABLE compstatus_cal (
    chrom_id  INTEGER NOT NULL REFERENCES compstatus(chrom_id),
    seq       INTEGER NOT NULL,
    reference REAL NOT NULL,
    measured  REAL NOT NULL,
    PRIMARY KEY (chrom_id, seq)
);

-- What a pattern match keeps beside its curves: the reference chromatogram the sample was
-- matched against and a label text shown among its fields.
ALTER TABLE sweep ADD COLUMN ref_chrom_id INTEGER REFERENCES chromatogram(id);
ALTER TABLE sweep ADD COLUMN label TEXT NOT NULL DEFAULT '';

-- The time regions in which the sample leaves the pattern's limits, in time order.
-- limit_kind: 0 below the lower limit, 1 above the upper limit. extreme: the normalised
-- response farthest beyond the limit inside the region.
CREATE TABLE sweepregion (
    sweep_id   INTEGER NOT NULL REFERENCES sweep(id),
    seq        INTEGER NOT NULL,
    start_time REAL NOT NULL,
    end_time   REAL NOT NULL,
    limit_kind INTEGER NOT NULL,
    extreme    REAL NOT NULL,
    PRIMARY KEY (sweep_id, seq)
);

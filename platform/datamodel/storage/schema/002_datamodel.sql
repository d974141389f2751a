-- Data model: projects, acquisition, processing results and their curves.
-- Curves and grids are BLOBs of little-endian float32 or float64 values.

CREATE TABLE project (
    id          INTEGER PRIMARY KEY,
    name        TEXT NOT NULL UNIQUE,
    description TEXT NOT NULL DEFAULT '',
    created     TEXT NOT NULL
);

-- One row per data option the project holds.
CREATE TABLE project_option (
    project_id INTEGER NOT NULL REFERENCES project(id),
    option_no  INTEGER NOT NULL,
    PRIMARY KEY (project_id, option_no)
);

-- Stored definitions and methods: a serialised archive of the object.
-- type: 1 instrument, 2 processing, 3 report, 4 method set, 5 sample set
-- method, 12 export; definitions of report objects use their own types.
CREATE TABLE method (
    id         INTEGER PRIMARY KEY,
    name       TEXT NOT NULL,
    type       INTEGER NOT NULL,
    removed    INTEGER NOT NULL DEFAULT 0,
    project_id INTEGER REFERENCES project(id),
    dated      TEXT NOT NULL,
    archive    BLOB
);
CREATE INDEX method_name ON method(name, type);

-- Gradient table of an instrument method (a method of type 1).
CREATE TABLE gradient (
    instmeth_id INTEGER NOT NULL REFERENCES method(id),
    seq         INTEGER NOT NULL,
    time        REAL NOT NULL,
    flow        REAL NOT NULL,
    pct_a       REAL NOT NULL,
    pct_b       REAL NOT NULL,
    pct_c       REAL NOT NULL,
    pct_d       REAL NOT NULL,
    curve       INTEGER NOT NULL DEFAULT 6,
    PRIMARY KEY (instmeth_id, seq)
);

CREATE TABLE chromsysconfig (
    id   INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

CREATE TABLE sampleset (
    id                 INTEGER PRIMARY KEY,
    project_id         INTEGER NOT NULL REFERENCES project(id),
    name               TEXT NOT NULL,
    samplesetmeth_id   INTEGER REFERENCES method(id),
    chromsysconfig_id  INTEGER REFERENCES chromsysconfig(id),
    acquired           TEXT NOT NULL
);

CREATE TABLE vial (
    id           INTEGER PRIMARY KEY,
    sampleset_id INTEGER NOT NULL REFERENCES sampleset(id),
    vial_no      INTEGER NOT NULL,
    sample_name  TEXT NOT NULL,
    sample_type  INTEGER NOT NULL DEFAULT 0,
    amount       REAL,
    dilution     REAL NOT NULL DEFAULT 1.0,
    level        TEXT NOT NULL DEFAULT '',
    -- dissolution: the vessel, its number and the sampling time in minutes
    vessel        TEXT NOT NULL DEFAULT '',
    vessel_no     INTEGER,
    sampling_time REAL
);

CREATE TABLE injection (
    id           INTEGER PRIMARY KEY,
    vial_id      INTEGER NOT NULL REFERENCES vial(id),
    inj_no       INTEGER NOT NULL,
    instmeth_id  INTEGER REFERENCES method(id),
    volume       REAL NOT NULL,
    run_time     REAL NOT NULL,
    injected     TEXT NOT NULL
);
CREATE INDEX injection_vial ON injection(vial_id);

-- type: 2 two-dimensional channel, 3 photodiode array, 4 mass spectra.
-- A 2-D channel holds its samples in y_data (float32), evenly spaced
-- from start_time by 1/sample_rate minutes.
CREATE TABLE chromatogram (
    id           INTEGER PRIMARY KEY,
    injection_id INTEGER NOT NULL REFERENCES injection(id),
    name         TEXT NOT NULL,
    type         INTEGER NOT NULL,
    channel      INTEGER NOT NULL DEFAULT 1,
    start_time   REAL NOT NULL,
    end_time     REAL NOT NULL,
    sample_rate  REAL NOT NULL,
    points       INTEGER NOT NULL,
    units        TEXT NOT NULL DEFAULT 'mV',
    acq_param    INTEGER NOT NULL DEFAULT 0,
    y_data       BLOB
);
CREATE INDEX chromatogram_injection ON chromatogram(injection_id);

-- Three-dimensional data of a chromatogram of type 3 or 4: a grid of
-- times (x) by wavelengths or masses (z), float32, row by row in time.
CREATE TABLE chrom3d (
    chrom_id   INTEGER PRIMARY KEY REFERENCES chromatogram(id),
    x_count    INTEGER NOT NULL,
    z_count    INTEGER NOT NULL,
    x_data     BLOB NOT NULL,
    z_data     BLOB NOT NULL,
    grid       BLOB NOT NULL
);

CREATE TABLE resultset (
    id         INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES project(id),
    name       TEXT NOT NULL
);

-- type: 1 two-dimensional, 2 and 6 GPC, 3 photodiode array, 4 mass spectra.
CREATE TABLE result (
    id               INTEGER PRIMARY KEY,
    chrom_id         INTEGER NOT NULL REFERENCES chromatogram(id),
    resultset_id     INTEGER REFERENCES resultset(id),
    procmeth_id      INTEGER REFERENCES method(id),
    samplesetmeth_id INTEGER REFERENCES method(id),
    calcurve_id      INTEGER,
    type             INTEGER NOT NULL,
    name             TEXT NOT NULL,
    processed        TEXT NOT NULL
);
CREATE INDEX result_chrom ON result(chrom_id);

-- Times in minutes; start_time and end_time are -50000.0 when unset.
-- peak_type: 1 unknown, 2 found, 3 missing and 4 group (both without integration),
-- 5 internal standard, 6 reference.
CREATE TABLE peak (
    id             INTEGER PRIMARY KEY,
    result_id      INTEGER NOT NULL REFERENCES result(id),
    peak_no        INTEGER NOT NULL,
    name           TEXT NOT NULL DEFAULT '',
    ret_time       REAL NOT NULL,
    apex_time      REAL NOT NULL,
    start_time     REAL NOT NULL DEFAULT -50000.0,
    end_time       REAL NOT NULL DEFAULT -50000.0,
    start_y        REAL NOT NULL DEFAULT 0.0,
    end_y          REAL NOT NULL DEFAULT 0.0,
    area           REAL NOT NULL DEFAULT 0.0,
    pct_area       REAL NOT NULL DEFAULT 0.0,
    height         REAL NOT NULL DEFAULT 0.0,
    amount         REAL,
    pct_amount     REAL,
    peak_type      INTEGER NOT NULL DEFAULT 1,
    baseline_code  TEXT NOT NULL DEFAULT 'BB',
    skim           INTEGER NOT NULL DEFAULT 0,
    skim_parent    INTEGER NOT NULL DEFAULT -1,
    -- numeric tag, the label of an unnamed peak; NULL when none
    tag            REAL,
    -- photodiode array: purity mode and parameter, the apex, inflection
    -- and offset times of the stored spectra
    purity_mode    INTEGER NOT NULL DEFAULT 0,
    purity_param   REAL NOT NULL DEFAULT 0.0,
    pda_times      BLOB,
    -- mass spectra: base mass; NULL when none
    base_mass      INTEGER
);
CREATE INDEX peak_result ON peak(result_id, peak_no);

-- Purity passes of a photodiode-array peak; curves are (x, y) float64 pairs.
CREATE TABLE peakpurity (
    peak_id         INTEGER NOT NULL REFERENCES peak(id),
    pass            INTEGER NOT NULL,
    time            REAL NOT NULL,
    purity          REAL NOT NULL DEFAULT -50000.0,
    purity_curve    BLOB,
    threshold_curve BLOB,
    PRIMARY KEY (peak_id, pass)
);

-- GPC peaks: averages, the twelve molecular-weight marker values (float64)
-- and the distribution rows of table dist.
CREATE TABLE peakgpc (
    id           INTEGER PRIMARY KEY,
    res_id       INTEGER NOT NULL REFERENCES result(id),
    peak_id      INTEGER REFERENCES peak(id),
    name         TEXT NOT NULL DEFAULT '',
    mn           REAL,
    mw           REAL,
    mz           REAL,
    mp           REAL,
    mv           REAL,
    polydisp     REAL,
    mw_markers   BLOB,
    distlistcalc INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX peakgpc_result ON peakgpc(res_id);

-- One slice of a molecular-weight distribution.
CREATE TABLE dist (
    peakgpc_id INTEGER NOT NULL REFERENCES peakgpc(id),
    slice      INTEGER NOT NULL,
    ret_vol    REAL NOT NULL,
    log_mw     REAL NOT NULL,
    height     REAL NOT NULL,
    dwdlogm    REAL NOT NULL,
    cum_pct    REAL NOT NULL,
    PRIMARY KEY (peakgpc_id, slice)
);

-- Spectra extracted from 3-D data: x and y float64.
-- type: 3 UV, 4 mass spectrum.
CREATE TABLE spectrum (
    id        INTEGER PRIMARY KEY,
    dated     TEXT NOT NULL,
    chrom_id  INTEGER REFERENCES chromatogram(id),
    result_id INTEGER REFERENCES result(id),
    peak_id   INTEGER REFERENCES peak(id),
    type      INTEGER NOT NULL,
    time      REAL NOT NULL,
    kind      INTEGER NOT NULL DEFAULT 0,
    points    INTEGER NOT NULL,
    x_data    BLOB NOT NULL,
    y_data    BLOB NOT NULL
);
CREATE INDEX spectrum_peak ON spectrum(peak_id);

-- Library hits of a peak, best first (hit 0 to 2).
CREATE TABLE libmatch (
    peak_id    INTEGER NOT NULL REFERENCES peak(id),
    hit        INTEGER NOT NULL,
    lib_type   INTEGER NOT NULL,
    spec_id    INTEGER NOT NULL,
    spec_dated TEXT NOT NULL,
    match      REAL NOT NULL,
    threshold  REAL NOT NULL DEFAULT 0.0,
    PRIMARY KEY (peak_id, hit)
);

-- type: 1 LC, 2 GPC. coefficients: float64 of the fit.
CREATE TABLE calcurve (
    id           INTEGER PRIMARY KEY,
    project_id   INTEGER REFERENCES project(id),
    result_id    INTEGER REFERENCES result(id),
    name         TEXT NOT NULL,
    type         INTEGER NOT NULL,
    fit_type     INTEGER NOT NULL,
    weighting    INTEGER NOT NULL DEFAULT 0,
    r2           REAL,
    coefficients BLOB NOT NULL,
    vl_k         REAL,
    vl_alpha     REAL,
    dated        TEXT NOT NULL
);

CREATE TABLE calpoint (
    curve_id  INTEGER NOT NULL REFERENCES calcurve(id),
    seq       INTEGER NOT NULL,
    result_id INTEGER,
    level     INTEGER NOT NULL DEFAULT 0,
    x         REAL NOT NULL,
    y         REAL NOT NULL,
    mark      INTEGER NOT NULL DEFAULT 0,
    vl_x      REAL,
    vl_y      REAL,
    vl_mark   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (curve_id, seq)
);

CREATE TABLE calavg (
    curve_id  INTEGER NOT NULL REFERENCES calcurve(id),
    level     INTEGER NOT NULL,
    x         REAL NOT NULL,
    y         REAL NOT NULL,
    deviation REAL NOT NULL,
    PRIMARY KEY (curve_id, level)
);

-- Pattern-match outcome of a sample chromatogram against a pattern.
CREATE TABLE sweep (
    id           INTEGER PRIMARY KEY,
    result_id    INTEGER REFERENCES result(id),
    name         TEXT NOT NULL,
    status       INTEGER NOT NULL DEFAULT 0,
    norm_mode    INTEGER NOT NULL DEFAULT 1,
    norm_value1  REAL NOT NULL DEFAULT 0.0,
    norm_value2  REAL NOT NULL DEFAULT 0.0,
    norm_value3  REAL NOT NULL DEFAULT 0.0,
    rsd_value    REAL NOT NULL DEFAULT 0.0,
    rsd_value1   REAL NOT NULL DEFAULT 0.0,
    offset_limit REAL NOT NULL,
    upper_switch INTEGER NOT NULL DEFAULT 0,
    lower_switch INTEGER NOT NULL DEFAULT 0,
    lower_limit  REAL NOT NULL DEFAULT 0.0,
    upper_limit  REAL NOT NULL DEFAULT 0.0
);

-- Curves of a sweep as (x, y) float64 pairs. kind: 0 sample, 1 reference A,
-- 2 reference B, 3 RSD, 4 RSD mode 1, 5 second RSD, 6 second RSD mode 1,
-- 7 normalised, 8 offset.
CREATE TABLE sweepcurve (
    sweep_id INTEGER NOT NULL REFERENCES sweep(id),
    kind     INTEGER NOT NULL,
    points   BLOB NOT NULL,
    PRIMARY KEY (sweep_id, kind)
);

-- Position lists of a sweep, float64 column after column. list: 0 markers A
-- (x, y, mode-1 y), 1 markers B (x), 2 lower-limit and 3 upper-limit
-- positions (normalised x, chromatogram x).
CREATE TABLE sweeplist (
    sweep_id INTEGER NOT NULL REFERENCES sweep(id),
    list     INTEGER NOT NULL,
    count    INTEGER NOT NULL,
    data     BLOB NOT NULL,
    PRIMARY KEY (sweep_id, list)
);

-- Id lists handed to row queries.
CREATE TABLE viewtempids (
    vid INTEGER NOT NULL,
    id  INTEGER NOT NULL
);
CREATE INDEX viewtempids_vid ON viewtempids(vid);

CREATE TABLE viewfilter (
    id   INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

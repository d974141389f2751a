-- Spectral libraries, in the attached database zelvar.
-- type: 1 UV, 2 mass spectra. Spectra: x and y float64.

CREATE TABLE zelvar.library (
    id   INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    type INTEGER NOT NULL
);

CREATE TABLE zelvar.uvlibspectrum (
    id         INTEGER NOT NULL,
    dated      TEXT NOT NULL,
    library_id INTEGER NOT NULL,
    name       TEXT NOT NULL,
    points     INTEGER NOT NULL,
    x_data     BLOB NOT NULL,
    y_data     BLOB NOT NULL,
    PRIMARY KEY (id, dated)
);

CREATE TABLE zelvar.msulibspectrum (
    id         INTEGER NOT NULL,
    dated      TEXT NOT NULL,
    library_id INTEGER NOT NULL,
    name       TEXT NOT NULL,
    formula    TEXT NOT NULL DEFAULT '',
    mol_weight REAL,
    structure  BLOB,
    points     INTEGER NOT NULL,
    x_data     BLOB NOT NULL,
    y_data     BLOB NOT NULL,
    PRIMARY KEY (id, dated)
);

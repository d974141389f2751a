-- Framework: the field catalogue, and what the cursor adds to SQLite's dialect.

-- Every field that reports can show: id to table, column, type code, byte size (text and
-- raw fields), caption, unit and display format. An enumerated field names its value
-- texts in fieldenum.
CREATE TABLE fieldcatalog (
    id          INTEGER PRIMARY KEY,
    tablename   TEXT NOT NULL,
    columnname  TEXT NOT NULL,
    type        INTEGER NOT NULL CHECK (type BETWEEN 0 AND 11),
    size        INTEGER NOT NULL DEFAULT 0,
    caption     TEXT NOT NULL DEFAULT '',
    unit        TEXT NOT NULL DEFAULT '',
    width       INTEGER NOT NULL DEFAULT 10,
    precision   INTEGER NOT NULL DEFAULT 0,
    enumeration INTEGER
);
CREATE INDEX fieldcatalog_table ON fieldcatalog(tablename);

CREATE TABLE fieldenum (
    enumeration INTEGER NOT NULL,
    seq         INTEGER NOT NULL,
    value       INTEGER NOT NULL,
    text        TEXT NOT NULL,
    PRIMARY KEY (enumeration, seq)
);

-- The database classes (sample set, vial, injection, chromatogram, result, peak ...)
-- whose reports may show a field.
CREATE TABLE fieldview (
    field_id INTEGER NOT NULL REFERENCES fieldcatalog(id),
    dbclass  INTEGER NOT NULL,
    PRIMARY KEY (field_id, dbclass)
);

-- The numbers behind "name.nextval", and the one-row table "dual".
CREATE TABLE zvr_sequence (
    name  TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
CREATE VIEW dual AS SELECT 'X' AS dummy;

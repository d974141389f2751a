-- The error log of an injection, line by line, as acquisition and processing wrote it.
CREATE TABLE injection_log (
    injection_id INTEGER NOT NULL REFERENCES injection(id),
    seq          INTEGER NOT NULL,
    line         TEXT NOT NULL,
    PRIMARY KEY (injection_id, seq)
);

-- A system configuration's description and the instruments it is made of, in order.
ALTER TABLE chromsysconfig ADD COLUMN description TEXT NOT NULL DEFAULT '';
ALTER TABLE chromsysconfig ADD COLUMN created TEXT NOT NULL DEFAULT '';
CREATE TABLE chromsysinst (
    chromsysconfig_id INTEGER NOT NULL REFERENCES chromsysconfig(id),
    seq               INTEGER NOT NULL,
    type              TEXT NOT NULL,
    name              TEXT NOT NULL,
    model             TEXT NOT NULL DEFAULT '',
    serial_no         TEXT NOT NULL DEFAULT '',
    firmware          TEXT NOT NULL DEFAULT '',
    address           TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (chromsysconfig_id, seq)
);

-- The lists of a vial: component amounts, molecular-weight standards, Mark-Houwink
-- constants, distribution moments with cumulative percentages, and free texts.
CREATE TABLE vialamount (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    name    TEXT NOT NULL,
    amount  REAL,
    unit    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (vial_id, seq)
);
CREATE TABLE vialmw (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    name    TEXT NOT NULL,
    mw      REAL,
    PRIMARY KEY (vial_id, seq)
);
CREATE TABLE vialkalpha (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    name    TEXT NOT NULL,
    k       REAL,
    alpha   REAL,
    PRIMARY KEY (vial_id, seq)
);
CREATE TABLE vialmoments (
    vial_id        INTEGER PRIMARY KEY REFERENCES vial(id),
    standard       TEXT NOT NULL DEFAULT '',
    polydispersity REAL
);
CREATE TABLE vialmoment (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    name    TEXT NOT NULL,
    value   REAL,
    PRIMARY KEY (vial_id, seq)
);
CREATE TABLE vialcumpct (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    pct     REAL,
    log_mw  REAL,
    PRIMARY KEY (vial_id, seq)
);
CREATE TABLE vialtext (
    vial_id INTEGER NOT NULL REFERENCES vial(id),
    seq     INTEGER NOT NULL,
    line    TEXT NOT NULL,
    PRIMARY KEY (vial_id, seq)
);

-- The custom fields a project defines for the objects of a database class.
CREATE TABLE customfield (
    id          INTEGER PRIMARY KEY,
    project_id  INTEGER NOT NULL REFERENCES project(id),
    db_class    INTEGER NOT NULL,
    seq         INTEGER NOT NULL,
    name        TEXT NOT NULL,
    type        INTEGER NOT NULL,
    width       INTEGER NOT NULL DEFAULT 10,
    precision   INTEGER NOT NULL DEFAULT 0,
    caption     TEXT NOT NULL DEFAULT '',
    unit        TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT ''
);
CREATE INDEX customfield_project ON customfield(project_id, db_class, seq);

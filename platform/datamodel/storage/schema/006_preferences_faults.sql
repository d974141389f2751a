-- Preferences: archives stored per section and key, for one user or for everyone
-- (username ''), in one project or in all (project_id 0). The table layout of a user is
-- section 'UserPref', key 'TableDef'.
CREATE TABLE pref (
    username   TEXT NOT NULL,
    project_id INTEGER NOT NULL,
    section    TEXT NOT NULL,
    key        TEXT NOT NULL,
    archive    BLOB NOT NULL,
    PRIMARY KEY (username, project_id, section, key)
);

-- Fault marks of results and peaks: a result's 12-byte bit field of faulted fields, and a
-- peak's list of up to 24 faulted field ids (little-endian 32-bit words, 0 ends the list).
ALTER TABLE result ADD COLUMN faultsBF BLOB;
ALTER TABLE peak ADD COLUMN faults BLOB;

-- The catalogue names the tables of its fields as the field tree and the report groups
-- match them, byte for byte: "SampleSet", "Peak", "Zelvar.Library". SQL reads them
-- without regard to case, and the row query drops the "Zelvar." prefix.
UPDATE fieldcatalog SET tablename = CASE tablename
    WHEN 'sampleset' THEN 'SampleSet' WHEN 'vial' THEN 'Vial' WHEN 'injection' THEN 'Injection'
    WHEN 'chromatogram' THEN 'Chromatogram' WHEN 'result' THEN 'Result' WHEN 'resultset' THEN 'ResultSet'
    WHEN 'peak' THEN 'Peak' WHEN 'peakgpc' THEN 'PeakGPC' WHEN 'calcurve' THEN 'CalCurve'
    WHEN 'method' THEN 'Method' WHEN 'library' THEN 'Zelvar.Library'
    WHEN 'uvlibspectrum' THEN 'Zelvar.UVLibSpectrum' WHEN 'msulibspectrum' THEN 'Zelvar.MSULibSpectrum'
    ELSE tablename END;

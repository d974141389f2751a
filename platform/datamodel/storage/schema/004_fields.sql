-- The catalogue entries of the data model's fields: what reports can show of sample
-- sets, vials, injections, chromatograms, results, peaks, calibration curves, methods
-- and libraries, and which database classes may show them.
-- Types: 0 id, 2 long, 4 double, 5 text (size bytes), 6 enumeration, 7 date and time.

INSERT INTO fieldenum (enumeration, seq, value, text) VALUES
    (1, 0, 0, 'Unknown'), (1, 1, 1, 'Standard'), (1, 2, 2, 'Control'),
    (2, 0, 1, 'Unknown'), (2, 1, 2, 'Found'), (2, 2, 3, 'Missing'), (2, 3, 4, 'Group'),
    (2, 4, 5, 'Internal standard'), (2, 5, 6, 'Reference'),
    (3, 0, 1, 'Single point'), (3, 1, 2, 'Point to point'), (3, 2, 3, 'Linear'),
    (3, 3, 4, 'Linear through zero'), (3, 4, 5, 'Quadratic'), (3, 5, 6, 'Cubic'),
    (3, 6, 14, 'Inverse'), (3, 7, 15, 'Log-log'),
    (4, 0, 1, 'Instrument method'), (4, 1, 2, 'Processing method'), (4, 2, 3, 'Report method'),
    (4, 3, 4, 'Method set'), (4, 4, 5, 'Sample set method'), (4, 5, 12, 'Export method'),
    (5, 0, 1, 'UV'), (5, 1, 2, 'Mass spectra'),
    (6, 0, 2, '2D channel'), (6, 1, 3, 'PDA'), (6, 2, 4, 'MS');

INSERT INTO fieldcatalog (id, tablename, columnname, type, size, caption, unit, width, precision, enumeration) VALUES
    (30355, 'sampleset', 'id', 0, 0, 'Sample set id', '', 8, 0, NULL),
    (30356, 'sampleset', 'name', 5, 64, 'Sample set name', '', 20, 0, NULL),
    (30357, 'sampleset', 'acquired', 7, 0, 'Date acquired', '', 20, 0, NULL),
    (28765, 'vial', 'id', 0, 0, 'Vial id', '', 8, 0, NULL),
    (28766, 'vial', 'vial_no', 2, 0, 'Vial', '', 5, 0, NULL),
    (28767, 'vial', 'sample_name', 5, 64, 'Sample name', '', 20, 0, NULL),
    (28768, 'vial', 'sample_type', 6, 0, 'Sample type', '', 10, 0, 1),
    (28769, 'vial', 'vessel', 5, 32, 'Vessel', '', 10, 0, NULL),
    (28770, 'vial', 'vessel_no', 2, 0, 'Vessel number', '', 5, 0, NULL),
    (28771, 'vial', 'sampling_time', 4, 0, 'Sampling time', 'min', 8, 1, NULL),
    (28772, 'vial', 'amount', 4, 0, 'Amount', '', 10, 3, NULL),
    (28773, 'vial', 'dilution', 4, 0, 'Dilution', '', 8, 2, NULL),
    (28774, 'vial', 'level', 5, 32, 'Level', '', 10, 0, NULL),
    (29979, 'injection', 'id', 0, 0, 'Injection id', '', 8, 0, NULL),
    (29980, 'injection', 'inj_no', 2, 0, 'Injection', '', 5, 0, NULL),
    (29981, 'injection', 'volume', 4, 0, 'Injection volume', 'uL', 8, 1, NULL),
    (29982, 'injection', 'run_time', 4, 0, 'Run time', 'min', 8, 2, NULL),
    (29990, 'injection', 'injected', 7, 0, 'Date injected', '', 20, 0, NULL),
    (30000, 'chromatogram', 'id', 0, 0, 'Channel id', '', 8, 0, NULL),
    (29994, 'chromatogram', 'name', 5, 64, 'Channel', '', 20, 0, NULL),
    (30001, 'chromatogram', 'type', 6, 0, 'Channel type', '', 10, 0, 6),
    (30002, 'chromatogram', 'units', 5, 16, 'Units', '', 8, 0, NULL),
    (30566, 'result', 'id', 0, 0, 'Result id', '', 8, 0, NULL),
    (30567, 'result', 'name', 5, 64, 'Result name', '', 20, 0, NULL),
    (30568, 'result', 'type', 2, 0, 'Result type', '', 5, 0, NULL),
    (30569, 'result', 'processed', 7, 0, 'Date processed', '', 20, 0, NULL),
    (30573, 'result', 'procmeth_id', 0, 0, 'Processing method id', '', 8, 0, NULL),
    (30623, 'peak', 'name', 5, 64, 'Name', '', 16, 0, NULL),
    (30624, 'peak', 'ret_time', 4, 0, 'Retention time', 'min', 8, 3, NULL),
    (30625, 'peak', 'start_time', 4, 0, 'Start time', 'min', 8, 3, NULL),
    (30626, 'peak', 'end_time', 4, 0, 'End time', 'min', 8, 3, NULL),
    (30631, 'peak', 'area', 4, 0, 'Area', 'uV*sec', 12, 0, NULL),
    (30632, 'peak', 'pct_area', 4, 0, '% Area', '%', 8, 2, NULL),
    (30637, 'peak', 'height', 4, 0, 'Height', 'uV', 10, 0, NULL),
    (30639, 'peak', 'peak_type', 6, 0, 'Peak type', '', 10, 0, 2),
    (30640, 'peak', 'baseline_code', 5, 4, 'Int type', '', 5, 0, NULL),
    (30641, 'peak', 'peak_no', 2, 0, 'Peak number', '', 5, 0, NULL),
    (30818, 'peak', 'amount', 4, 0, 'Amount', '', 10, 3, NULL),
    (30819, 'peak', 'pct_amount', 4, 0, '% Amount', '%', 8, 2, NULL),
    (30797, 'peakgpc', 'id', 0, 0, 'GPC peak id', '', 8, 0, NULL),
    (30798, 'peakgpc', 'mn', 4, 0, 'Mn', '', 10, 0, NULL),
    (30799, 'peakgpc', 'mw', 4, 0, 'Mw', '', 10, 0, NULL),
    (30800, 'peakgpc', 'mz', 4, 0, 'Mz', '', 10, 0, NULL),
    (30801, 'peakgpc', 'mp', 4, 0, 'Mp', '', 10, 0, NULL),
    (30802, 'peakgpc', 'mv', 4, 0, 'Mv', '', 10, 0, NULL),
    (30803, 'peakgpc', 'polydisp', 4, 0, 'Polydispersity', '', 8, 3, NULL),
    (31493, 'calcurve', 'id', 0, 0, 'Calibration curve id', '', 8, 0, NULL),
    (31494, 'calcurve', 'name', 5, 64, 'Component', '', 16, 0, NULL),
    (31495, 'calcurve', 'fit_type', 6, 0, 'Fit type', '', 12, 0, 3),
    (31496, 'calcurve', 'r2', 4, 0, 'R^2', '', 8, 6, NULL),
    (30060, 'method', 'id', 0, 0, 'Method id', '', 8, 0, NULL),
    (30061, 'method', 'name', 5, 64, 'Method name', '', 20, 0, NULL),
    (30062, 'method', 'type', 6, 0, 'Method type', '', 16, 0, 4),
    (32133, 'resultset', 'id', 0, 0, 'Result set id', '', 8, 0, NULL),
    (32134, 'resultset', 'name', 5, 64, 'Result set name', '', 20, 0, NULL),
    (30078, 'library', 'id', 0, 0, 'Library id', '', 8, 0, NULL),
    (30079, 'library', 'name', 5, 64, 'Library name', '', 20, 0, NULL),
    (30080, 'library', 'type', 6, 0, 'Library type', '', 12, 0, 5),
    (30090, 'uvlibspectrum', 'name', 5, 64, 'Spectrum name', '', 20, 0, NULL),
    (30091, 'msulibspectrum', 'name', 5, 64, 'Spectrum name', '', 20, 0, NULL),
    (30092, 'msulibspectrum', 'formula', 5, 32, 'Formula', '', 12, 0, NULL),
    (30093, 'msulibspectrum', 'mol_weight', 4, 0, 'Molecular weight', '', 10, 2, NULL);

-- Database classes: 2 vial, 3 chromatogram, 4 result, 6 calibration curve, 7 GPC peak,
-- 17 method, 18 sample set, 20 injection, 21 result set, 22 library, 23 and 24 library
-- spectra. A class shows the fields of its own table and of the tables above it.
INSERT INTO fieldview (field_id, dbclass)
    SELECT id, c.dbclass FROM fieldcatalog JOIN (
        SELECT 'sampleset' AS t, 18 AS dbclass UNION ALL SELECT 'sampleset', 2 UNION ALL SELECT 'sampleset', 20
        UNION ALL SELECT 'sampleset', 3 UNION ALL SELECT 'sampleset', 4
        UNION ALL SELECT 'vial', 2 UNION ALL SELECT 'vial', 20 UNION ALL SELECT 'vial', 3 UNION ALL SELECT 'vial', 4
        UNION ALL SELECT 'injection', 20 UNION ALL SELECT 'injection', 3 UNION ALL SELECT 'injection', 4
        UNION ALL SELECT 'chromatogram', 3 UNION ALL SELECT 'chromatogram', 4
        UNION ALL SELECT 'result', 4 UNION ALL SELECT 'peak', 4
        UNION ALL SELECT 'peakgpc', 7 UNION ALL SELECT 'peakgpc', 4
        UNION ALL SELECT 'calcurve', 6 UNION ALL SELECT 'calcurve', 4
        UNION ALL SELECT 'method', 17 UNION ALL SELECT 'resultset', 21 UNION ALL SELECT 'resultset', 4
        UNION ALL SELECT 'library', 22 UNION ALL SELECT 'library', 23 UNION ALL SELECT 'library', 24
        UNION ALL SELECT 'uvlibspectrum', 23 UNION ALL SELECT 'msulibspectrum', 24
    ) AS c ON c.t = fieldcatalog.tablename;

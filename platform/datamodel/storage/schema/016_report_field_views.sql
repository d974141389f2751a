-- The classes the property pages' field trees ask for: 1 the rows of a report on chromatograms
-- and results, 25 a component summary's, 26 a calibration table's. Each may show every field of
-- the catalogue; a tree keeps the tables that suit its page.
INSERT INTO fieldview (field_id, dbclass)
    SELECT id, c.dbclass FROM fieldcatalog CROSS JOIN (
        SELECT 1 AS dbclass UNION ALL SELECT 25 UNION ALL SELECT 26
    ) AS c;

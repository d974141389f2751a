-- A value per point beside a stored spectrum, float64 (the accurate masses of a mass
-- spectrum); NULL when the spectrum has none.
ALTER TABLE spectrum ADD COLUMN v_data BLOB;

-- A peak's height and area are stored in the unit of its channel's signal, which for the
-- detectors that read a voltage is the millivolt.
UPDATE fieldcatalog SET unit = 'mV' WHERE id = 30637;
UPDATE fieldcatalog SET unit = 'mV*sec' WHERE id = 30631;

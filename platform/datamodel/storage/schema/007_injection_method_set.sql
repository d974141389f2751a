-- The method set with which an injection was acquired, by name (a method of type 4).
ALTER TABLE injection ADD COLUMN methset_name TEXT NOT NULL DEFAULT '';

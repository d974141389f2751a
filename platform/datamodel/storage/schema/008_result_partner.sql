-- A multi-detector size-exclusion result processed with a partner: the result of the
-- viscometer channel of the same injection.
ALTER TABLE result ADD COLUMN partner_id INTEGER REFERENCES result(id);

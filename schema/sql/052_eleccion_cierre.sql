-- The vouchers a closing was made over, kept with its record so that its
-- tickets and the page of the closed box are made over the same ones,
-- whatever is ticked later: one row per closing that tells whether it chose
-- (RESTRINGE 1: only the keys below, which may be none; 0: every voucher),
-- and the keys it chose. A closing without a row kept no choice.
CREATE TABLE IF NOT EXISTS CIERRECAJA_ELECCION (
    IDCIERRE INTEGER NOT NULL PRIMARY KEY,
    RESTRINGE INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS CIERRECAJA_ELEGIDOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDCIERRE INTEGER NOT NULL,
    CLAVE TEXT COLLATE VXCI NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_CIERRECAJA_ELEGIDOS ON CIERRECAJA_ELEGIDOS (IDCIERRE, CLAVE);

-- The vouchers a cashier chose for a hand-over, staged per workstation so
-- that the report, the hand-over print and the closing's balances join them
-- as one set however many there are.
CREATE TABLE IF NOT EXISTS AUX_CPTES_ELEGIDOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO TEXT COLLATE VXCI NOT NULL,
    CLAVE TEXT COLLATE VXCI NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_AUX_CPTES_ELEGIDOS ON AUX_CPTES_ELEGIDOS (USUARIO, CLAVE);

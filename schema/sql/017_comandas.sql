-- Restaurant orders of an operating date. A table's order is open (ESTADO
-- 'A') until it is paid and the table let go (ESTADO 'L', COBRADO 1); the Z
-- closing is refused while an order of a positive total is unpaid. A paid
-- order names the voucher that collected it.
CREATE TABLE IF NOT EXISTS V_MV_COMANDA (
    IDCOMANDA INTEGER NOT NULL PRIMARY KEY,
    MESA INTEGER,
    FHOPERATIVA DATETIME NOT NULL,
    ESTADO TEXT COLLATE VXCI,
    COBRADO INTEGER DEFAULT 0,
    TOTAL REAL DEFAULT 0,
    TC TEXT COLLATE VXCI,
    IDCOMPROBANTE TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_V_MV_COMANDA ON V_MV_COMANDA (FHOPERATIVA, ESTADO);

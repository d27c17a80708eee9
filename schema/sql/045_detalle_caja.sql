-- A voucher's ledger lines with their box, by the voucher's key: the daily
-- and monthly detail ask every voucher of the period whether its first line
-- is the box's, and read the box of every article line's voucher, from the
-- index instead of each line's row. Unique as the key it extends is, so a
-- lookup by the whole key counts on one line, as the key's own index does:
-- the reads that join a voucher's first line keep leading by the vouchers.
CREATE UNIQUE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CLAVE_CAJA ON MV_ASIENTOS
    (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, IdCajas);

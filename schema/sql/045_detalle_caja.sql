-- A voucher's ledger lines with their box and date, by the voucher's key:
-- the daily and monthly detail ask every voucher of the period whether its
-- first line is the box's, read the box of every article line's voucher and
-- the dates of the settling vouchers' lines, all from the index instead of
-- each line's row.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CLAVE_CAJA ON MV_ASIENTOS
    (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, IdCajas, FECHA);

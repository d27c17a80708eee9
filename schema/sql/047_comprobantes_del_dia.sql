-- The vouchers of a period's ledger lines, with the account each line joins:
-- the entry editor reads them once to find the vouchers' headers. Through the
-- date alone every line of the period was fetched from the table for its
-- voucher key; here the key and the account are in the index.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_FECHA_CPTE ON MV_ASIENTOS
    (FECHA, TC, SUCURSAL, NUMERO, LETRA, CUENTA);

-- Those vouchers' headers, by the same key: the province and tax number the
-- editor shows beside each entry come from the index, with no row fetched
-- per voucher.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_CLAVE_DOCUMENTO ON V_MV_CPTE
    (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, IDprovincia, DOCUMENTONUMERO);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTE_NUMERO_DOCUMENTO ON C_MV_CPTE
    (TC, SUCURSAL, LETRA, NUMERO, IDCOMPROBANTE, CUENTA, IDprovincia, DOCUMENTONUMERO);

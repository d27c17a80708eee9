-- The day's article lines by date and article: the products sold on a date
-- are summed per article and rate straight in the index's order, with no
-- sort of the day's lines.
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_FECHA_ARTICULO ON V_MV_STOCK
    (FECHA, IDARTICULO, IVARI, TC, Anulado, CANTIDAD, IMPORTE_S_IVA, DtoItem);

-- A voucher's ledger lines by its key and account, with what the
-- applications of the receipts and the current account read of the other
-- voucher (its dates, sequence and header amount): those reads no longer
-- fetch one table row per line.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CLAVE_CUENTA ON MV_ASIENTOS
    (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, VENCIMIENTO, CabImporte, FECHA);

-- A voucher header by its type and number with the amounts the collections
-- detail shows of a receipt and of the sales it settles.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_COMPROBANTE_IMPORTES ON V_MV_CPTE
    (TC, IDCOMPROBANTE, ImpDescuento1, Importe, ANULADA);

-- The applications of a voucher, by either side, with the other side's key,
-- the account and the origin's number: the current account's and the
-- collections detail's applications are read from these alone.
CREATE INDEX IF NOT EXISTS IX_MV_APLICACION_CLAVE_ORIGEN ON MV_APLICACION
    (TC, SUCURSAL, NUMERO, LETRA, CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN);
CREATE INDEX IF NOT EXISTS IX_MV_APLICACION_ORIGEN_CLAVE ON MV_APLICACION
    (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC, SUCURSAL, NUMERO, LETRA);

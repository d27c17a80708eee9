-- The collections detail reads a header's amounts at the header's rate, and
-- the ledger's header amount at the line's: the two covering indexes of
-- those reads carry the rate too, so the reads still fetch no table row.
DROP INDEX IF EXISTS IX_MV_ASIENTOS_CLAVE_CUENTA;
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CLAVE_CUENTA ON MV_ASIENTOS
    (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, VENCIMIENTO, CabImporte, FECHA, COTIZACION);

DROP INDEX IF EXISTS IX_V_MV_CPTE_COMPROBANTE_IMPORTES;
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_COMPROBANTE_IMPORTES ON V_MV_CPTE
    (TC, IDCOMPROBANTE, ImpDescuento1, Importe, ANULADA, COTIZACION);

-- Reads of some voucher types over a period. Without them the engine finds
-- the types by an index that holds no date and reads every voucher (or
-- article line) of those types the database ever had; with the date next to
-- the type it reads the period's alone, however long the history.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_TIPO_FECHA ON V_MV_CPTE (TC, FECHA, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE);
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_TIPO_FECHA ON V_MV_STOCK (TC, FECHA);
-- The credit notes pointing at a period voucher, found from the voucher with
-- their type and amount in the index.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_ORIGEN_TIPO ON V_MV_CPTE (TcOrigen, ComprobanteOrigen, TC, IMPORTE);

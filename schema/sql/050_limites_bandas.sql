-- The period's vouchers of some types with the account their first ledger
-- line is joined on and their recording time: the hourly bands' first and
-- last sale of one box are found from the index, each voucher's header no
-- longer fetched to ask its first line for the box. Same leading columns as
-- before, so every read by type and date keeps it.
DROP INDEX IF EXISTS IX_V_MV_CPTE_TIPO_FECHA;
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_TIPO_FECHA ON V_MV_CPTE
    (TC, FECHA, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FechaHora_Grabacion);

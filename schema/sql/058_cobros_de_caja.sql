-- The debit lines of one box's receipts over a period (the cheques and other
-- means a receipt takes in, after its first line): the collections detail
-- and the list of vouchers to choose read those alone instead of every line
-- of the box's days, each asking its row. The side and the type come before
-- the date, so each type is one range; the line's number and hand-over mark
-- let the rest of the condition be judged in the index.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CAJA_LADO_TIPO ON MV_ASIENTOS
    (IdCajas, [DEBE-HABER], TC, FECHA, SECUENCIA, OrdenDeCompra);

-- The products and rubro sections value a sold line at its voucher's rate,
-- the header found by the line's voucher key: the day's index of the lines
-- carries that key, so the sums still read no table row.
DROP INDEX IF EXISTS IX_V_MV_STOCK_FECHA_ARTICULO;
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_FECHA_ARTICULO ON V_MV_STOCK
    (FECHA, IDARTICULO, IVARI, TC, Anulado, CANTIDAD, IMPORTE_S_IVA, DtoItem, IDCOMPROBANTE);

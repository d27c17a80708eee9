-- Reads of one box's closing report that cost more than the box's share of
-- the day.

-- The article master with its rubro's name, the name read per article by
-- the rubro's key. Joined to the rubro table the view could not be merged
-- into the reads that join it to the day's article lines: every article was
-- copied first and that copy read whole for each line. One article, one row,
-- as before (the rubro's code is the rubro table's key).
DROP VIEW IF EXISTS VT_DETALLEIVAPROFORMA;
DROP VIEW IF EXISTS VT_MA_Articulos;
CREATE VIEW VT_MA_Articulos AS
SELECT a.IDARTICULO AS IDARTICULO, a.DESCRIPCION AS DESCRIPCION, a.IDRUBRO AS IDRUBRO,
       (SELECT r.DESCRIPCION FROM V_TA_RUBROS r WHERE r.IDRubro = a.IDRUBRO) COLLATE VXCI AS DescRubro
FROM V_MA_ARTICULOS a;

-- The sold lines with their rubro, internal taxes and value with VAT: the
-- article and its rubro joined by their keys, line by line.
CREATE VIEW VT_DETALLEIVAPROFORMA AS
SELECT k.Fecha AS Fecha, a.IDRUBRO AS IdRubro, r.DESCRIPCION AS DescRubro, k.IdArticulo AS IdArticulo,
       k.Consumo AS CONSUMO, k.ValorVenta AS ValorVenta, 0.0 AS Impuestos,
       k.ValorVenta * (1 + IFNULL(k.IvaRI, 0) / 100.0) AS ValorVtaCIVA_Calculado, k.IvaRI AS AlicIva
FROM VT_RankingConsumo k LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = k.IdArticulo
     LEFT JOIN V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO;

-- The period's sold lines by type and date with every column the sales
-- statistics read, so the lines themselves are not fetched.
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_VENTAS ON V_MV_STOCK
    (TC, FECHA, IDARTICULO, CANTIDAD, IMPORTE_S_IVA, DtoItem, IVARI, Anulado);

-- The first lines of one box's vouchers of some types over a period: the
-- sales detail, the receipts, the current-account candidates and the hourly
-- bands read those alone instead of every line of the box's day. The
-- voucher's key and hand-over mark are in it, so the sets of vouchers the
-- collections and current-account reads join are made from it alone.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CAJA_PRIMERA ON MV_ASIENTOS
    (IdCajas, SECUENCIA, TC, FECHA, OrdenDeCompra, SUCURSAL, NUMERO, LETRA);

-- The VAT book's lines of one box over a period: the sales totals read the
-- box's book alone instead of every line of its day.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_CAJA_LIBROIVA ON MV_ASIENTOS (IdCajas, FECHA, TC) WHERE LIVA_TIPO = 'V';

-- A voucher's header found by its key with the account it is joined on and
-- the cancelled mark and recording time the sales detail, the collections
-- and the excluded vouchers show: found in the index, the header is not
-- fetched. Same leading columns as before, so every read by key keeps it.
DROP INDEX IF EXISTS IX_V_MV_CPTE_CLAVE;
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_CLAVE ON V_MV_CPTE
    (TC, SUCURSAL, NUMERO, LETRA, CUENTA, ANULADA, FechaHora_Grabacion);

-- The article lines of the sales vouchers and the statistics the closing
-- report's sales sections read from them. The statistics are views over the
-- lines, so there is nothing to rebuild. Tables other scripts share are made
-- only when no earlier script has made them, with the same columns.

-- V_MV_STOCK is declared in an earlier script.
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK ON V_MV_STOCK (TC, IDCOMPROBANTE);
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_FECHA ON V_MV_STOCK (FECHA, TC);

-- V_TA_VENDEDORES is declared in an earlier script.

-- The article master with its rubro's name.
CREATE VIEW IF NOT EXISTS VT_MA_Articulos AS
SELECT a.IDARTICULO AS IDARTICULO, a.DESCRIPCION AS DESCRIPCION, a.IDRUBRO AS IDRUBRO,
       r.DESCRIPCION AS DescRubro
FROM V_MA_ARTICULOS a LEFT JOIN V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO;

-- What was sold, line by line: sales count up, credit notes down; lines of
-- cancelled vouchers are left out. ValorVenta is net of the line discount
-- and without VAT.
CREATE VIEW IF NOT EXISTS VT_RankingConsumo AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS Fecha, s.TC AS TC, s.IDCOMPROBANTE AS IdComprobante,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN -1 ELSE 1 END * s.CANTIDAD AS Consumo,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN -1 ELSE 1 END
         * s.IMPORTE_S_IVA * s.CANTIDAD * (1 - IFNULL(s.DtoItem, 0) / 100.0) AS ValorVenta,
       s.IVARI AS IvaRI
FROM V_MV_STOCK s
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

-- The same lines with their rubro, internal taxes and value with VAT.
CREATE VIEW IF NOT EXISTS VT_DETALLEIVAPROFORMA AS
SELECT k.Fecha AS Fecha, a.IDRUBRO AS IdRubro, a.DescRubro AS DescRubro, k.IdArticulo AS IdArticulo,
       k.Consumo AS CONSUMO, k.ValorVenta AS ValorVenta, 0.0 AS Impuestos,
       k.ValorVenta * (1 + IFNULL(k.IvaRI, 0) / 100.0) AS ValorVtaCIVA_Calculado, k.IvaRI AS AlicIva
FROM VT_RankingConsumo k LEFT JOIN VT_MA_Articulos a ON a.IDARTICULO = k.IdArticulo;

-- The cancellation actions of a period are read by their time.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTEACCIONES_FECHA ON V_MV_CPTEACCIONES (Tipo_accion, FECHAHORA);

-- The sales of an hour are read by their recording time.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_GRABACION ON V_MV_CPTE (FechaHora_Grabacion, TC);

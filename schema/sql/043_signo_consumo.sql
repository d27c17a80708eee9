-- The stock stores a sale as goods going out (a negative quantity) and a
-- credit note as goods coming back, as the suite does: the consumption views
-- take that sign instead of turning it by voucher type.

-- What was sold, line by line: sales count up, credit notes down; lines of
-- cancelled vouchers are left out. ValorVenta is net of the line discount
-- and without VAT.
DROP VIEW IF EXISTS VT_RankingConsumo;
CREATE VIEW VT_RankingConsumo AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS Fecha, s.TC AS TC, s.IDCOMPROBANTE AS IdComprobante,
       -s.CANTIDAD AS Consumo,
       -s.IMPORTE_S_IVA * s.CANTIDAD * (1 - IFNULL(s.DtoItem, 0) / 100.0) AS ValorVenta,
       s.IVARI AS IvaRI
FROM V_MV_STOCK s
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

-- Article lines by the voucher's account: sales count down, as stock leaves;
-- returns count up: the sign the stock stores them with.
DROP VIEW IF EXISTS VT_RankingConsumo_Cliente;
CREATE VIEW VT_RankingConsumo_Cliente AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS FECHA, c.CUENTA AS CUENTA,
       s.CANTIDAD AS Consumo
FROM V_MV_STOCK s
JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

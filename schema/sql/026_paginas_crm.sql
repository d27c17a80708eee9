-- The report pages of the voucher page writer: the C.R.M. agenda, article
-- consumption by account, cheques both ways and the customers' current
-- account.

-- Agenda of novelties: what is to be done, for whom and on which account.
CREATE TABLE IF NOT EXISTS mv_agendanovedades (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora DATETIME,
    Para TEXT COLLATE VXCI,
    Cuenta TEXT COLLATE VXCI,
    IDTAREA TEXT COLLATE VXCI,
    Detalle TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI,
    Numero TEXT COLLATE VXCI,
    CODIGOESTADO TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_mv_agendanovedades ON mv_agendanovedades (FechaHora);

CREATE TABLE IF NOT EXISTS V_TA_TAREAS (
    IDTAREA TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS V_TA_STATUS (
    CODIGOESTADO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- Article lines by the voucher's account: sales (customers) and purchases
-- (suppliers). Sales count down, as stock leaves; returns count up.
CREATE VIEW IF NOT EXISTS VT_RankingConsumo_Cliente AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS FECHA, c.CUENTA AS CUENTA,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN 1 ELSE -1 END * s.CANTIDAD AS Consumo
FROM V_MV_STOCK s
JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

CREATE VIEW IF NOT EXISTS VT_RankingConsumoCPRA AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS FECHA, c.CUENTA AS CUENTA,
       CASE WHEN s.TC = 'NCC' THEN -1 ELSE 1 END * s.CANTIDAD AS Consumo
FROM V_MV_STOCK s
JOIN C_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE
WHERE s.TC IN ('FCC', 'FPC', 'NCC', 'NDC', 'RMC') AND IFNULL(s.Anulado, 0) = 0;

-- Cheques: the ledger lines on cheque accounts (MedioDePago 'CH'), received
-- on the debit side, issued on the credit side.
CREATE VIEW IF NOT EXISTS V_CHEQUESRECIBIDOS AS
SELECT a.FECHA, a.VENCIMIENTO, a.IdBanco AS IDBANCO, a.NroComprobanteBancario AS NROCOMPROBANTEBANCARIO,
       a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.Detalle AS DETALLE, a.CabCuenta AS CuentaOrigen,
       a.UNEGOCIO AS unegocio, a.Conciliado AS clearing, a.CUENTA
FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA
WHERE m.MedioDePago = 'CH' AND a.[DEBE-HABER] = 'D';

CREATE VIEW IF NOT EXISTS V_ChequesEntregados AS
SELECT a.FECHA, a.VENCIMIENTO, a.IdBanco AS IDBANCO, a.NroComprobanteBancario AS NROCOMPROBANTEBANCARIO,
       a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.Detalle AS DETALLE, a.CabCuenta AS CuentaOrigen,
       a.UNEGOCIO AS unegocio, a.Conciliado AS clearing, a.CUENTA
FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA
WHERE m.MedioDePago = 'CH' AND a.[DEBE-HABER] = 'H';

-- Current account: every movement of an account (debits up, credits down)
-- with its due date.
CREATE VIEW IF NOT EXISTS VE_CTACTE AS
SELECT a.FECHA AS FECHA, a.TC AS TC, a.SUCURSAL || a.NUMERO || a.LETRA AS COMPROBANTE,
       CASE WHEN a.[DEBE-HABER] = 'H' THEN -a.IMPORTE ELSE a.IMPORTE END AS IMPORTE,
       a.Detalle AS DETALLE, a.VENCIMIENTO AS VENCIMIENTO, a.IdVendedor AS IDVENDEDOR, a.CUENTA AS CUENTA
FROM MV_ASIENTOS a
WHERE a.[DEBE-HABER] IN ('D', 'H');

-- Each voucher's open balance on its account: its movements netted.
CREATE VIEW IF NOT EXISTS VE_CPTES_SALDOS_TODOS AS
SELECT MIN(FECHA) AS FECHA, TC, COMPROBANTE, SUM(IMPORTE) AS SALDO, MAX(DETALLE) AS DETALLE,
       MAX(VENCIMIENTO) AS VENCIMIENTO, MAX(IDVENDEDOR) AS IDVENDEDOR, CUENTA
FROM VE_CTACTE
GROUP BY CUENTA, TC, COMPROBANTE;

-- What the closing report reads beyond the voucher world: the balances a
-- daily closing stores per account, the banks of cheque lines, the colour
-- classifications of the report's style sheet, the transfers between cash
-- boxes, and the indexes its grouped queries use. Tables and views are
-- created only when an earlier script has not made them.

-- Balance of each account of a cash box at a daily closing.
CREATE TABLE IF NOT EXISTS V_MV_CIERRECAJA02 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDCIERRE INTEGER NOT NULL,
    CUENTA TEXT COLLATE VXCI NOT NULL,
    IMPORTE REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CIERRECAJA02 ON V_MV_CIERRECAJA02 (IDCIERRE, CUENTA);

-- Banks named by the cheque lines (MV_ASIENTOS.IdBanco).
CREATE TABLE IF NOT EXISTS V_TA_BANCOS (
    IDBANCO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- Classifications with their colour (a Windows colour number as text).
CREATE TABLE IF NOT EXISTS TA_CLASIFICACIONES (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    COLOR TEXT COLLATE VXCI
);

-- Money that left a cash box for another one: each credit line of a
-- means-of-payment account whose voucher books the same account as a debit
-- in another box. egreso is the amount that left origen. The day's lines
-- are read account by account, means of payment only; a voucher's other
-- lines are found by its key (the "+" keeps the account's index out of it).
CREATE VIEW IF NOT EXISTS VT_TRANSFERENCIASCAJA AS
SELECT a.FECHA AS fecha, a.CUENTA AS cuenta, c.DESCRIPCION AS descripcion, a.IMPORTE AS egreso,
       a.IdCajas AS origen,
       (SELECT MIN(b.IdCajas) FROM MV_ASIENTOS b
         WHERE b.TC = a.TC AND b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA
           AND +b.CUENTA = a.CUENTA AND b.[DEBE-HABER] = 'D' AND b.IdCajas <> a.IdCajas) AS destino,
       a.MONEDA AS moneda, a.COTIZACION AS cotizacion, a.TC AS TC, a.SUCURSAL AS SUCURSAL,
       a.NUMERO AS NUMERO, a.LETRA AS LETRA
FROM MA_CUENTAS c CROSS JOIN MV_ASIENTOS a ON a.CUENTA = c.CODIGO
WHERE a.[DEBE-HABER] = 'H' AND c.MedioDePago IS NOT NULL AND c.MedioDePago <> ''
  AND a.IdCajas IS NOT NULL AND a.IdCajas <> ''
  AND EXISTS (SELECT 1 FROM MV_ASIENTOS b
               WHERE b.TC = a.TC AND b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA
                 AND +b.CUENTA = a.CUENTA AND b.[DEBE-HABER] = 'D' AND b.IdCajas <> a.IdCajas);

-- The closing records of an operating date, for every box at once.
CREATE INDEX IF NOT EXISTS IX_V_MV_CIERRECAJA_FECHA ON V_MV_CIERRECAJA (FechaOperativa);

-- An application is stored in the currency of the voucher it settles (the
-- header amount less its applications is that voucher's open balance,
-- VE_SALDOAPLICACION). Each voucher's balance on its account nets the
-- ledger's pesos, so an application enters it in pesos: its amount at the
-- settled voucher's rate (a blank or 0 rate reads 1), to the cent, on both
-- the settled and the applying voucher.
DROP VIEW IF EXISTS VE_CPTES_SALDOS;
CREATE VIEW VE_CPTES_SALDOS AS
SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, SUM(SALDO) AS SALDO
FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA,
             CASE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE IMPORTE END AS SALDO
      FROM MV_ASIENTOS WHERE [DEBE-HABER] IN ('D', 'H')
      UNION ALL
      SELECT a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, a.LETRA_ORIGEN, a.CUENTA,
             -ROUND(a.IMPORTE * COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0 THEN 1
                                                          ELSE cot.COTIZACION END)
                                          FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN AND cot.SUCURSAL = a.SUCURSAL_ORIGEN
                                            AND cot.NUMERO = a.NUMERO_ORIGEN AND cot.LETRA = a.LETRA_ORIGEN), 1), 2)
      FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> ''
      UNION ALL
      SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.CUENTA,
             ROUND(a.IMPORTE * COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0 THEN 1
                                                         ELSE cot.COTIZACION END)
                                         FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN AND cot.SUCURSAL = a.SUCURSAL_ORIGEN
                                           AND cot.NUMERO = a.NUMERO_ORIGEN AND cot.LETRA = a.LETRA_ORIGEN), 1), 2)
      FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> '')
GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA;

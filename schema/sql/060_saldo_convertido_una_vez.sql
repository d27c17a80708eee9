-- A voucher's open balance is its amount less its applications in its own
-- currency, converted to pesos once: a sale paid in full in two or three
-- parts (a receipt and a credit note, two receipts) owes 0,00, whatever
-- cents each part's own conversion carries. Each settled voucher, per
-- account, has taken off its amount converted once less what is left of it
-- converted once; each applying voucher, per account and rate settled, gets
-- back what it applied converted once (from its own amount when it is in
-- that same currency). Every conversion is the program's: the amount and the
-- rate in integer ten-thousandths, their product rounded once to the cent,
-- halves away from zero.
DROP VIEW IF EXISTS VE_CPTES_SALDOS;
CREATE VIEW VE_CPTES_SALDOS AS
SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, SUM(SALDO) AS SALDO
FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA,
             CASE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE IMPORTE END AS SALDO
      FROM MV_ASIENTOS WHERE [DEBE-HABER] IN ('D', 'H')
      UNION ALL
      SELECT o.TC, o.SUCURSAL, o.NUMERO, o.LETRA, o.CUENTA,
             -(((CAST(ROUND(o.IMPORTE * 10000.0, 0) AS INTEGER) * CAST(ROUND(o.COTIZACION * 10000.0, 0) AS INTEGER)
                 + CASE WHEN o.IMPORTE < 0 THEN -500000 ELSE 500000 END) / 1000000
               - (CAST(ROUND((o.IMPORTE - o.APLICADO) * 10000.0, 0) AS INTEGER)
                  * CAST(ROUND(o.COTIZACION * 10000.0, 0) AS INTEGER)
                  + CASE WHEN o.IMPORTE - o.APLICADO < 0 THEN -500000 ELSE 500000 END) / 1000000) / 100.0)
      FROM (SELECT a.TCO_ORIGEN AS TC, a.SUCURSAL_ORIGEN AS SUCURSAL, a.NUMERO_ORIGEN AS NUMERO,
                   a.LETRA_ORIGEN AS LETRA, a.CUENTA AS CUENTA, SUM(a.IMPORTE) AS APLICADO,
                   COALESCE((SELECT MAX(cot.IMPORTE) FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN
                               AND cot.SUCURSAL = a.SUCURSAL_ORIGEN AND cot.NUMERO = a.NUMERO_ORIGEN
                               AND cot.LETRA = a.LETRA_ORIGEN), 0) AS IMPORTE,
                   COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0 THEN 1
                                             ELSE cot.COTIZACION END)
                             FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN AND cot.SUCURSAL = a.SUCURSAL_ORIGEN
                               AND cot.NUMERO = a.NUMERO_ORIGEN AND cot.LETRA = a.LETRA_ORIGEN), 1) AS COTIZACION
            FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> ''
            GROUP BY a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, a.LETRA_ORIGEN, a.CUENTA) o
      UNION ALL
      SELECT d.TC, d.SUCURSAL, d.NUMERO, d.LETRA, d.CUENTA,
             CASE WHEN d.COTIZACION <> 1 AND d.COTIZACION = d.PROPIA
                  THEN ((CAST(ROUND(d.IMPORTE * 10000.0, 0) AS INTEGER) * CAST(ROUND(d.COTIZACION * 10000.0, 0) AS INTEGER)
                         + CASE WHEN d.IMPORTE < 0 THEN -500000 ELSE 500000 END) / 1000000
                        - (CAST(ROUND((d.IMPORTE - d.APLICADO) * 10000.0, 0) AS INTEGER)
                           * CAST(ROUND(d.COTIZACION * 10000.0, 0) AS INTEGER)
                           + CASE WHEN d.IMPORTE - d.APLICADO < 0 THEN -500000 ELSE 500000 END) / 1000000) / 100.0
                  ELSE ((CAST(ROUND(d.APLICADO * 10000.0, 0) AS INTEGER) * CAST(ROUND(d.COTIZACION * 10000.0, 0) AS INTEGER)
                         + CASE WHEN d.APLICADO < 0 THEN -500000 ELSE 500000 END) / 1000000) / 100.0 END
      FROM (SELECT x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.CUENTA, x.COTIZACION, SUM(x.IMPORTE) AS APLICADO,
                   COALESCE((SELECT MAX(cot.IMPORTE) FROM V_MV_CPTE cot WHERE cot.TC = x.TC
                               AND cot.SUCURSAL = x.SUCURSAL AND cot.NUMERO = x.NUMERO AND cot.LETRA = x.LETRA), 0)
                     AS IMPORTE,
                   COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0 THEN 1
                                             ELSE cot.COTIZACION END)
                             FROM V_MV_CPTE cot WHERE cot.TC = x.TC AND cot.SUCURSAL = x.SUCURSAL
                               AND cot.NUMERO = x.NUMERO AND cot.LETRA = x.LETRA), 1) AS PROPIA
            FROM (SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.CUENTA, a.IMPORTE,
                         COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0 THEN 1
                                                   ELSE cot.COTIZACION END)
                                   FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN
                                     AND cot.SUCURSAL = a.SUCURSAL_ORIGEN AND cot.NUMERO = a.NUMERO_ORIGEN
                                     AND cot.LETRA = a.LETRA_ORIGEN), 1) AS COTIZACION
                  FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> '') x
            GROUP BY x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.CUENTA, x.COTIZACION) d)
GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA;

-- A receipt's means of payment in another currency are what the customer
-- handed in, in that currency: the lines of one currency and rate (dollar
-- cash and a dollar card) are added in it and converted once, as what the
-- receipt applied is. The ledger books each line's pesos on its own, so two
-- such lines can hold a cent more or less than their dollars converted once
-- (USD 150,01 and 100,01 at 1.022,50: 153.385,23 + 102.260,23 = 255.645,46
-- where USD 250,02 is 255.645,45), and the receipt's line on its header's
-- account, their sum, with them. That cent is given back to the receipt on
-- its header's account, so a receipt that paid in full owes 0,00. Only
-- lines whose pesos are their whole cents of that currency at their rate
-- count; the ledger's columns keep their meaning. The rest of the view is
-- step 060's.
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
            GROUP BY x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.CUENTA, x.COTIZACION) d
      UNION ALL
      SELECT r.TC, r.SUCURSAL, r.NUMERO, r.LETRA, r.CUENTA, SUM(r.PESOS - r.UNAVEZ) / 100.0
      FROM (SELECT g.TC, g.SUCURSAL, g.NUMERO, g.LETRA, g.CUENTA, SUM(g.PESOS) AS PESOS,
                   (SUM(g.CENTAVOS) * 100 * g.DIEZMILES
                    + CASE WHEN SUM(g.CENTAVOS) < 0 THEN -500000 ELSE 500000 END) / 1000000 AS UNAVEZ
            FROM (SELECT l.TC, l.SUCURSAL, l.NUMERO, l.LETRA, l.CABECERA AS CUENTA,
                         CAST(TRIM(l.MONEDA) AS INTEGER) AS MONEDA,
                         CAST(ROUND(l.COTIZACION * 10000.0, 0) AS INTEGER) AS DIEZMILES,
                         CASE WHEN l.[DEBE-HABER] = 'H' THEN -1 ELSE 1 END
                           * CAST(ROUND(l.IMPORTE * 100.0, 0) AS INTEGER) AS PESOS,
                         CASE WHEN l.[DEBE-HABER] = 'H' THEN -1 ELSE 1 END
                           * CAST(ROUND(l.IMPORTE * 100.0 / l.COTIZACION, 0) AS INTEGER) AS CENTAVOS
                  FROM (SELECT m.TC, m.SUCURSAL, m.NUMERO, m.LETRA, m.CUENTA, m.[DEBE-HABER], m.IMPORTE, m.MONEDA,
                               m.COTIZACION,
                               (SELECT MAX(h.CUENTA) FROM V_MV_CPTE h WHERE h.TC = m.TC AND h.SUCURSAL = m.SUCURSAL
                                  AND h.NUMERO = m.NUMERO AND h.LETRA = m.LETRA) AS CABECERA
                        FROM MV_ASIENTOS m INNER JOIN MA_CUENTAS c ON c.CODIGO = LTRIM(RTRIM(m.CUENTA))
                        WHERE m.TC IN ('CB', 'CBCT', 'CBFP', 'PG', 'PGFP', 'OPG') AND m.[DEBE-HABER] IN ('D', 'H')
                          AND CAST(TRIM(m.MONEDA) AS INTEGER) > 1 AND m.COTIZACION IS NOT NULL AND m.COTIZACION <> 0
                          AND c.MedioDePago IN ('EF', 'CH', 'DB', 'TJ', 'DC')) l
                  WHERE l.CABECERA IS NOT NULL AND l.CUENTA <> l.CABECERA
                    AND (CAST(ROUND(l.IMPORTE * 100.0 / l.COTIZACION, 0) AS INTEGER) * 100
                         * CAST(ROUND(l.COTIZACION * 10000.0, 0) AS INTEGER)
                         + CASE WHEN l.IMPORTE < 0 THEN -500000 ELSE 500000 END) / 1000000
                        = CAST(ROUND(l.IMPORTE * 100.0, 0) AS INTEGER)) g
            GROUP BY g.TC, g.SUCURSAL, g.NUMERO, g.LETRA, g.CUENTA, g.MONEDA, g.DIEZMILES) r
      GROUP BY r.TC, r.SUCURSAL, r.NUMERO, r.LETRA, r.CUENTA)
GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA;

-- The rows a withholding certificate reads: the payment order's header
-- (the supplier, its CUIT, the date and the amount paid) joined to the
-- order's ledger lines of the supplier's account, which carry the amounts
-- withheld (LIVA_Ret_Ganancias, LIVA_Ret_Perc, LIVA_Ret_IBtos). The
-- selection keeps the order by type and id.
V_MV_CPTE
INNER JOIN MV_ASIENTOS ON MV_ASIENTOS.TC = V_MV_CPTE.TC AND MV_ASIENTOS.SUCURSAL = V_MV_CPTE.SUCURSAL
    AND MV_ASIENTOS.NUMERO = V_MV_CPTE.NUMERO AND MV_ASIENTOS.LETRA = V_MV_CPTE.LETRA
    AND MV_ASIENTOS.CUENTA = V_MV_CPTE.CUENTA

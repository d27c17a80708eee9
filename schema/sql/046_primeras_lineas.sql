-- The first ledger lines of some voucher types over a period, every box at
-- once: the sales detail, the collections detail and the current-account
-- reads of all boxes choose the period's vouchers by their first line.
-- Through the type and date alone every line of those vouchers was fetched to
-- find the first; here the first lines are found in the index, with the
-- hand-over mark and the voucher's key, so the sets of vouchers those reads
-- join are made from it alone. One box's reads keep the box's own index,
-- which holds the box in front.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_PRIMERA ON MV_ASIENTOS
    (SECUENCIA, TC, FECHA, OrdenDeCompra, SUCURSAL, NUMERO, LETRA);

-- Indexes of the ledger's reads by box, date, type and account, chosen by
-- the query plans of the closing report on a day of 20 boxes and 100 000
-- lines (bench/bench_informe --plan). Each one holds every column the
-- report's grouped reads use, so they read index entries of the day (or of
-- the box's day) alone, never the ledger rows. The views of the closing
-- (003, 006) start from the means-of-payment accounts and read the day's
-- lines account by account.
--
-- Where two indexes serve a read equally well SQLite takes the one created
-- last: the box's index comes after the day's side and type indexes, so a
-- box's report reads its own lines; the accounts' index comes after the
-- box's, so the views of a box read the day's means-of-payment lines, fewer
-- than the box's lines of every account read once per account.

-- The VAT book's reads by date and type.
CREATE INDEX IX_MV_ASIENTOS_FECHA ON MV_ASIENTOS (FECHA, TC);
-- Every box's day, one side (debit or credit) at a time.
CREATE INDEX IX_MV_ASIENTOS_LADO ON MV_ASIENTOS
    ([DEBE-HABER], FECHA, TC, IdCajas, CUENTA, MONEDA, COTIZACION, IMPORTE, OrdenDeCompra);
-- The vouchers of some types on a day: the receipts of every box.
CREATE INDEX IX_MV_ASIENTOS_TIPO ON MV_ASIENTOS
    (TC, FECHA, IdCajas, CUENTA, MONEDA, COTIZACION, [DEBE-HABER], IMPORTE, OrdenDeCompra);
-- One box's day.
CREATE INDEX IX_MV_ASIENTOS_CAJA ON MV_ASIENTOS
    (IdCajas, FECHA, CUENTA, [DEBE-HABER], TC, MONEDA, COTIZACION, IMPORTE, OrdenDeCompra);
-- One account's day: the closing views, means-of-payment accounts only.
CREATE INDEX IX_MV_ASIENTOS_CUENTA ON MV_ASIENTOS
    (CUENTA, FECHA, IdCajas, [DEBE-HABER], IMPORTE, MONEDA, COTIZACION, OrdenDeCompra, TC, SUCURSAL, NUMERO, LETRA,
     IdBanco, NroComprobanteBancario);

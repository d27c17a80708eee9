-- A cheque of the company's own (printed "(Propio)" on receipts); NULL
-- reads as not own.
ALTER TABLE MV_ASIENTOS ADD COLUMN ChPropio BIT DEFAULT 0;

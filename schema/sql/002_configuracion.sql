-- Fiscal years of the suite: the period a date belongs to. Dates are ISO
-- text 'yyyy-mm-dd hh:mm:ss' (a date alone carries 00:00:00), so a range
-- holds its first and last day.

CREATE TABLE MV_EJERCICIOS (
    PERIODO INTEGER NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    [FECHA DESDE] DATETIME NOT NULL,
    [FECHA HASTA] DATETIME NOT NULL
);

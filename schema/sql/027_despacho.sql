-- Which report file prints each document, and the printer, copies, lines
-- and default destination of each voucher type and letter (USUARIO NULL
-- serves every workstation).
CREATE TABLE IF NOT EXISTS TA_REPORTES (
    NOMBRE TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Archivo TEXT COLLATE VXCI,
    Archivo2 TEXT COLLATE VXCI,
    Archivo3 TEXT COLLATE VXCI,
    Archivo4 TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS TA_CONFIG_IMP_CPTE (
    TC TEXT COLLATE VXCI NOT NULL,
    LETRA TEXT COLLATE VXCI NOT NULL,
    USUARIO TEXT COLLATE VXCI,
    impresora TEXT COLLATE VXCI,
    CantCopias TEXT COLLATE VXCI,
    CantLineas TEXT COLLATE VXCI,
    DestinoDefault TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);

-- A business unit's own report folder and whether it issues electronic
-- invoices; the date of an electronic voucher (the QR code prints from a
-- configured date on).
ALTER TABLE V_TA_UNIDADNEGOCIO ADD COLUMN usaefc INTEGER DEFAULT 0;
ALTER TABLE V_TA_UNIDADNEGOCIO ADD COLUMN ruta_reporte TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD COLUMN Fecha_CPTE TEXT COLLATE VXCI;

-- The send window: mail accounts of the users, recipients kept as contacts
-- (optionally linked to an account) and one send-log row per send.

-- Mail account of a user; the password is stored enciphered.
ALTER TABLE TA_USUARIOS ADD COLUMN eMail_Server TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_usuario TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_Password TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_ServerOtro TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_de TEXT COLLATE VXCI;

-- Contacts get their id from the database (an identity on SQL Server), so the
-- table is rebuilt with a numbered key and the mail columns; the rows and
-- columns the search already reads stay as they were.
CREATE TABLE MA_CONTACTOS_NUEVA (
    IdContacto INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido TEXT COLLATE VXCI,
    Domicilio TEXT COLLATE VXCI,
    Localidad TEXT COLLATE VXCI,
    Telefono TEXT COLLATE VXCI,
    Cargo TEXT COLLATE VXCI,
    CELULAR TEXT COLLATE VXCI,
    email TEXT COLLATE VXCI
);
INSERT INTO MA_CONTACTOS_NUEVA (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, Telefono)
    SELECT IdContacto, Nombre_y_Apellido, Domicilio, Localidad, Telefono FROM MA_CONTACTOS;
DROP TABLE MA_CONTACTOS;
ALTER TABLE MA_CONTACTOS_NUEVA RENAME TO MA_CONTACTOS;
CREATE INDEX IX_MA_CONTACTOS_EMAIL ON MA_CONTACTOS (email);

-- A contact linked to an account.
CREATE TABLE MA_CONTACTOS_CUENTAS (
    IDCONTACTO INTEGER NOT NULL,
    CUENTA TEXT COLLATE VXCI NOT NULL,
    PRIMARY KEY (IDCONTACTO, CUENTA)
);

-- Known e-mail addresses: every contact with an address, with the business
-- name of the account it is linked to (one row per link).
CREATE VIEW vt_e_mail AS
SELECT c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS Contacto, c.Cargo AS Cargo, c.CELULAR AS Telefono,
       c.email AS email, cc.CUENTA AS Cuenta,
       COALESCE(cl.RAZON_SOCIAL, m.DESCRIPCION) AS razonsocial
FROM MA_CONTACTOS c
LEFT JOIN MA_CONTACTOS_CUENTAS cc ON cc.IDCONTACTO = c.IdContacto
LEFT JOIN VT_CLIENTES cl ON cl.CODIGO = cc.CUENTA
LEFT JOIN MA_CUENTAS m ON m.CODIGO = cc.CUENTA
WHERE c.email IS NOT NULL AND c.email <> '';

-- Send log: one row per send, by e-mail ("E") or WhatsApp. status holds "OK"
-- or the failure (at most 255 characters, as on SQL Server).
CREATE TABLE V_MA_EMAILMOV (
    IdEmailMov INTEGER PRIMARY KEY AUTOINCREMENT,
    De TEXT COLLATE VXCI,
    Para TEXT COLLATE VXCI,
    Asunto TEXT COLLATE VXCI,
    mensaje TEXT COLLATE VXCI,
    Adjunto TEXT COLLATE VXCI,
    CodigoActivador TEXT COLLATE VXCI,
    FechaHora TEXT,
    Usuario TEXT COLLATE VXCI,
    TC TEXT COLLATE VXCI,
    IdComprobante TEXT COLLATE VXCI,
    status TEXT COLLATE VXCI,
    Cuenta TEXT COLLATE VXCI,
    CuentaEmail TEXT COLLATE VXCI,
    Tipo TEXT COLLATE VXCI,
    uidl TEXT COLLATE VXCI,
    contestadopor TEXT COLLATE VXCI
);
CREATE INDEX IX_V_MA_EMAILMOV_UIDL ON V_MA_EMAILMOV (uidl);

-- The WhatsApp pane's contact search: the contacts linked to an account,
-- with their mobile and telephone (the pane takes the mobile, else the
-- telephone).
CREATE VIEW vt_ma_cuentas_contactos AS
SELECT cc.CUENTA AS cuenta, c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS nombre_y_apellido,
       c.CELULAR AS celular, c.Telefono AS telefono, c.Cargo AS cargo, c.email AS email
FROM MA_CONTACTOS_CUENTAS cc
JOIN MA_CONTACTOS c ON c.IdContacto = cc.IDCONTACTO;

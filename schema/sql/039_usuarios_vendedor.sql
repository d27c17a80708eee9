-- The seller a user works as: a customer or supplier lookup of that user
-- lists only the rows assigned to the seller.
ALTER TABLE TA_USUARIOS ADD COLUMN IdVendedor TEXT COLLATE VXCI;

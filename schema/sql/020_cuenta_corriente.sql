-- Current accounts and collections in the closing report.

-- V_TA_VENDEDORES is declared in an earlier script.

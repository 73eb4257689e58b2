/*
  Ledger schema version 3, from version 2: the table in which a backup says
  what it holds (the company, the moment and the number of records of each
  table), written just before a backup and read when it is restored. The
  table's text is the one of ledger.sql; ledgers upgraded from an older
  version start with it empty, as every ledger does between backups.
*/

CREATE TABLE YEDEK_BILGISI (
  TABLO_ADI       VARCHAR(63) NOT NULL,
  KAYIT_SAYISI    BIGINT NOT NULL,
  FIRMA_KODU      VARCHAR(30),
  YEDEK_ZAMANI    TIMESTAMP,
  CONSTRAINT PK_YEDEK_BILGISI PRIMARY KEY (TABLO_ADI)
);

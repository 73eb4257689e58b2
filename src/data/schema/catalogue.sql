/*
  Catalogue database FIRMA.FDB: the companies and the user accounts.

  The file itself is created beforehand through the Firebird API (dialect 3,
  default character set UTF8), so VARCHAR lengths below count characters,
  not bytes. Text columns are VARCHAR rather than CHAR so that nothing has to
  trim padding on the way back to the screen.

  No text column is NOT NULL: the company and user windows post an empty row
  (only ID filled) the moment a record is started and fill it in through later
  updates, so the database must accept a row that is still blank. The one
  unique index (user names) lets any number of blank rows through, as nulls
  never clash in it.

  The table YEDEK_KAYDI (the backups of a database folder on a Firebird
  server) is not made here: the program makes it in any catalogue the first
  time it backs up on a server, older catalogues included.
*/

/*
  One generator for both tables, so a company key and a user key never
  repeat across the catalogue.
*/
CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
  ID              INTEGER NOT NULL,
  -- short code typed at login to pick the company
  FIRMA_KODU      VARCHAR(30),
  -- full trade names ("... Sanayi ve Ticaret Anonim Şirketi") easily pass 100
  UNVANI          VARCHAR(250),
  ADRES_1         VARCHAR(250),
  ADRES_2         VARCHAR(250),
  -- five digits at home, room for a foreign postcode
  POSTA_KODU      VARCHAR(10),
  ILCE            VARCHAR(50),
  IL              VARCHAR(50),
  -- numbers are kept as typed: country code, blanks, an extension
  TELEFON_1       VARCHAR(30),
  TELEFON_2       VARCHAR(30),
  FAKS            VARCHAR(30),
  GSM             VARCHAR(30),
  VERGI_DAIRESI   VARCHAR(100),
  -- ten digit tax number or eleven digit identity number, as text so a
  -- leading zero survives
  VERGI_NO        VARCHAR(20),
  WEB_ADRESI      VARCHAR(250),
  -- 254 is the longest deliverable e-mail address
  EMAIL_ADRESI    VARCHAR(254),
  OZEL_ALAN_1     VARCHAR(250),
  OZEL_ALAN_2     VARCHAR(250),
  OZEL_ALAN_3     VARCHAR(250),
  OZEL_ALAN_4     VARCHAR(250),
  -- base name of the ledger file, without folder and extension
  DATA_YOL        VARCHAR(250),
  NOTLAR          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

CREATE TABLE KULLANICI (
  ID              INTEGER NOT NULL,
  -- compared case-sensitively at login
  KULLANICI_ADI   VARCHAR(50),
  -- an argon2id encoded hash (at most 128 characters as libsodium writes it),
  -- never the password itself
  SIFRE           VARCHAR(255),
  /*
    The rights are read as the text "True"/"False", which BOOLEAN gives.
    The program offers no way to grant a right, so a new user gets what
    these defaults say: a user made in the user window can add, delete and
    change records at once. Administrator is off until someone sets it in
    the database.
  */
  EKLE            BOOLEAN DEFAULT TRUE,
  SIL             BOOLEAN DEFAULT TRUE,
  DEGISTIR        BOOLEAN DEFAULT TRUE,
  INCELE          BOOLEAN DEFAULT TRUE,
  YONETICI        BOOLEAN DEFAULT FALSE,
  CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);

/*
  No two users share a name in any letter case, folded the Turkish way: I is
  the capital of ı and İ that of i, so "ALİ", "Ali" and "ali" are one name,
  "ALI" and "alı" another. The user window refuses such a name with a message
  of its own before it saves; the index keeps it out whatever writes the table.
*/
CREATE UNIQUE INDEX UQ_KULLANICI_ADI ON KULLANICI COMPUTED BY (LOWER(REPLACE(KULLANICI_ADI, 'I', 'ı')));
